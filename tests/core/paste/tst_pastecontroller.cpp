#include "core/paste/PasteController.h"
#include "core/paste/PasteError.h"
#include "core/paste/PermissionsManager.h"
#include "support/FakeDesktop.h"
#include "support/ManualClock.h"
#include "support/TaskRunner.h"

#include <QTest>

using namespace parlanote;
using namespace parlanote::test;
using namespace std::chrono_literals;

namespace {

constexpr qint64 ownProcess = 100;

struct Paste {
    ManualClock clock;
    FakeAccessibilityService accessibility;
    FakeMicrophone microphone;
    FakeWorkspace workspace;
    FakePasteboard pasteboard;
    FakeKeySynthesizer keys;
    PermissionsManager permissions{accessibility, microphone, workspace, clock};
    PasteController controller{permissions, accessibility, pasteboard, keys, workspace, clock, ownProcess};

    // Pastes, letting the clock pass the 50 ms the clipboard needs to settle.
    PasteResult paste(const QString& text) {
        TaskProbe<PasteResult> probe(controller.paste(text));
        clock.advance(50ms);
        return probe.result();
    }
};

} // namespace

class PasteControllerTest : public QObject {
    Q_OBJECT

private slots:
    void resultFollowsTheFocusedElement_data() {
        QTest::addColumn<bool>("hasFocus");
        QTest::addColumn<qint64>("processId");
        QTest::addColumn<bool>("settable");
        QTest::addColumn<bool>("accepts");
        QTest::addColumn<QString>("identity");
        QTest::addColumn<PasteResult>("result");
        QTest::newRow("confirmed") << true << qint64(4242) << true << true << "gedit" << PasteResult::directInsert;
        QTest::newRow("not read back") << true << qint64(4242) << true << false << "gedit" << PasteResult::clipboard;
        QTest::newRow("not settable") << true << qint64(4242) << false << true << "gedit" << PasteResult::clipboard;
        QTest::newRow("no focus") << false << qint64(0) << true << true << "" << PasteResult::noFocusedElement;
        QTest::newRow("our own window") << true << ownProcess << true << true << "parlanote"
                                        << PasteResult::noFocusedElement;
        QTest::newRow("browser") << true << qint64(4242) << true << true << "firefox-esr"
                                 << PasteResult::clipboardUnverified;
    }

    void resultFollowsTheFocusedElement() {
        QFETCH(bool, hasFocus);
        QFETCH(qint64, processId);
        QFETCH(bool, settable);
        QFETCH(bool, accepts);
        QFETCH(QString, identity);
        QFETCH(PasteResult, result);
        Paste p;
        p.accessibility.hasFocus = hasFocus;
        p.accessibility.processId = processId;
        p.accessibility.settable = settable;
        p.accessibility.accepts = accepts;
        p.workspace.identities[processId] = identity;

        QCOMPARE(p.paste("Grüße, 世界"), result);
        const bool direct = result == PasteResult::directInsert;
        QCOMPARE(p.keys.chords, direct ? 0 : 1);
        QCOMPARE(p.pasteboard.contents,
                 direct ? QStringLiteral("what was there before") : QStringLiteral("Grüße, 世界"));
        if (result == PasteResult::clipboardUnverified || result == PasteResult::noFocusedElement)
            QVERIFY(p.accessibility.written.isEmpty());
    }

    void chordWaitsForTheClipboard() {
        Paste p;
        p.accessibility.settable = false;
        TaskProbe<PasteResult> probe(p.controller.paste("hello"));
        QCOMPARE(p.pasteboard.writes, 1);
        QCOMPARE(p.keys.chords, 0);
        p.clock.advance(49ms);
        QCOMPARE(p.keys.chords, 0);
        p.clock.advance(1ms);
        QCOMPARE(p.keys.chords, 1);
    }

    void untrustedPastesNothing() {
        Paste p;
        p.accessibility.trusted = false;
        TaskProbe<PasteResult> probe(p.controller.paste("hello"));
        QVERIFY_THROWS_EXCEPTION(PasteError, probe.result());
        QCOMPARE(p.pasteboard.writes, 0);
        QCOMPARE(p.keys.chords, 0);
    }

    void clipboardFailures() {
        Paste refused;
        refused.accessibility.settable = false;
        refused.pasteboard.refuses = true;
        TaskProbe<PasteResult> first(refused.controller.paste("hello"));
        QVERIFY_THROWS_EXCEPTION(PasteError, first.result());

        Paste noKeys;
        noKeys.accessibility.settable = false;
        noKeys.keys.works = false;
        TaskProbe<PasteResult> second(noKeys.controller.paste("hello"));
        noKeys.clock.advance(50ms);
        QVERIFY_THROWS_EXCEPTION(PasteError, second.result());
        QCOMPARE(noKeys.pasteboard.contents, QStringLiteral("hello"));
    }

    void permissionsPollUntilTrusted() {
        Paste p;
        p.accessibility.trusted = false;
        p.permissions.checkAccessibility();
        p.permissions.accessibilitySettingsURL = QUrl("settings://accessibility");
        QVERIFY(!p.permissions.triggerAccessibilityPrompt());
        QCOMPARE(p.workspace.opened.size(), 1);
        p.permissions.startAccessibilityPolling(); // a second poll is not started
        p.clock.advance(4s);
        QVERIFY(!p.permissions.accessibilityGranted());
        p.accessibility.trusted = true;
        p.clock.advance(2s);
        QVERIFY(p.permissions.accessibilityGranted());
        QVERIFY(!p.permissions.isPolling());
        QCOMPARE(p.clock.pendingCount(), 0);
        QVERIFY(p.permissions.triggerAccessibilityPrompt());
        QCOMPARE(p.workspace.opened.size(), 1);
    }
};

QTEST_GUILESS_MAIN(PasteControllerTest)
#include "tst_pastecontroller.moc"
