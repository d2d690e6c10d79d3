// Runs inside scripts/desktop-session: a real X server, window manager and accessibility bus.
#include "DesktopFixture.h"
#include "core/hotkey/HotkeyManager.h"
#include "core/paste/PasteError.h"
#include "core/support/NotificationCenter.h"
#include "support/DesktopQueries.h"
#include "support/TaskRunner.h"
#include "support/TerminalTarget.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <X11/Xlib.h>
#include <csignal>

using namespace parlanote;
using namespace parlanote::test;

namespace {

void xdotool(const QStringList& arguments) {
    QVERIFY(run("xdotool", arguments));
}

} // namespace

// Worst case: the search's four messaging time-outs (0.6 s), one call overshooting it, and the two
// calls of the insertion that find the target silent (0.15 s each).
constexpr int stoppedTargetBoundMs = 1100;

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(qgetenv("DISPLAY").size() > 0, "run inside scripts/desktop-session");
        Desktop desktop;
        QVERIFY(desktop.display.isOpen());
        QVERIFY(desktop.keys.isAvailable());
        QVERIFY(desktop.accessibility.isEnabled());
    }

    void grabbedChordReachesUsNotTheFocusedApplication() {
        Desktop desktop;
        NotificationCenter notifications;
        HotkeyManager manager(desktop.registrar, desktop.monitor, notifications);
        int toggles = 0;
        manager.onToggleRequest = [&] { ++toggles; };
        QVERIFY(manager.registerShortcut(49, 2048)); // Option-Space
        QtTarget target;
        QVERIFY(target.waitUntilFocused());
        xdotool({"type", "--delay", "5", "ab"});
        QTRY_COMPARE(target.text(), QStringLiteral("ab"));
        xdotool({"key", "alt+space"});
        QTRY_COMPARE(toggles, 1);
        xdotool({"type", "c"});
        QTRY_COMPARE(target.text(), QStringLiteral("abc")); // no space reached it
    }

    void chordTakenByAnotherClientFails() {
        X11Display other;
        const KeyCode space = XKeysymToKeycode(other.display(), XStringToKeysym("space"));
        XGrabKey(other.display(), space, Mod1Mask, other.rootWindow(), False, GrabModeAsync, GrabModeAsync);
        XSync(other.display(), False);
        Desktop desktop;
        NotificationCenter notifications;
        HotkeyManager manager(desktop.registrar, desktop.monitor, notifications);
        QVERIFY(!manager.registerShortcut(49, 2048));
        QCOMPARE(manager.lastError()->description(), QStringLiteral("Failed to register hotkey (OSStatus: 10)."));
    }

    void optionHeldAloneTogglesAndReleases() {
        Desktop desktop;
        NotificationCenter notifications;
        HotkeyManager manager(desktop.registrar, desktop.monitor, notifications);
        QStringList requests;
        manager.onToggleRequest = [&] { requests << "toggle"; };
        manager.onReleaseRequest = [&] { requests << "release"; };
        QVERIFY(manager.registerShortcut(-1, 2048));
        xdotool({"keydown", "alt", "keydown", "shift", "keyup", "shift", "keyup", "alt"});
        QTRY_COMPARE(requests, (QStringList{"toggle", "release"}));

        int announced = 0;
        Subscription observer = notifications.addObserver(NotificationCenter::hotkeyPressed, [&] { ++announced; });
        manager.suspended = true;
        xdotool({"keydown", "alt", "keyup", "alt"});
        QTRY_COMPARE(announced, 1);
        QTest::qWait(100);
        QCOMPARE(requests.size(), 2);
    }

    void escapeIsSeenWhileAnotherApplicationHasFocus() {
        Desktop desktop;
        QtTarget target;
        QVERIFY(target.waitUntilFocused());
        QList<int> keys;
        const auto token = desktop.monitor.install(KeyEventMonitor::keyDownMask,
                                                   [&](const KeyEvent& event) { keys << event.keyCode; });
        QVERIFY(token);
        xdotool({"key", "Escape"});
        QTRY_VERIFY(keys.contains(53));
        desktop.monitor.remove(*token);
    }

    void pasteIntoAnApplicationOnTheBus() {
        Desktop desktop;
        QtTarget target;
        QVERIFY(target.waitUntilFocused());
        QString text = QStringLiteral("Grüße aus Köln — 東京 ");
        text = text.repeated(200); // several thousand characters
        QCOMPARE(runTask(desktop.paste.paste(text)), PasteResult::directInsert);
        QTRY_COMPARE(target.text(), text);
    }

    // Two dictations into one field stay apart: the second reads what stands before the caret.
    void consecutiveDictationsDoNotRunTogether() {
        Desktop desktop;
        QtTarget target;
        QVERIFY(target.waitUntilFocused());
        QCOMPARE(runTask(desktop.paste.paste("Send the report by Friday.")), PasteResult::directInsert);
        QCOMPARE(runTask(desktop.paste.paste("Thanks")), PasteResult::directInsert);
        QTRY_COMPARE(target.text(), QStringLiteral("Send the report by Friday. Thanks"));
    }

    // Off the bus the text is pasted, or typed as the last resort: the same text whatever the layout,
    // characters it lacks included.
    void textOffTheBusComesOutAsWritten_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("text");
        const QString accented = QStringLiteral("Grüße, 5 € \u2014 «ok» (Zoë's)");
        QTest::newRow("pasted, us") << "us" << false << "pasted through the clipboard";
        QTest::newRow("pasted, dvorak") << "dvorak" << false << "pasted through the clipboard";
        QTest::newRow("typed, us") << "us" << true << accented;
        QTest::newRow("typed, dvorak") << "dvorak" << true << accented;
    }

    void textOffTheBusComesOutAsWritten() {
        QFETCH(QString, layout);
        QFETCH(bool, typed);
        QFETCH(QString, text);
        // The layout comes back whatever happens below, so later tests type on the usual one.
        const auto restoreLayout = qScopeGuard([] { run("setxkbmap", {"-layout", "us"}); });
        if (layout == "dvorak")
            QVERIFY(run("setxkbmap", {"-layout", "us", "-variant", "dvorak"}));
        Desktop desktop;
        QtTarget target(QtTarget::Exposure::never);
        QVERIFY(target.waitUntilFocused());
        if (typed)
            desktop.paste.chosenKeys = [](const QString&) { return std::optional(PasteKeys::typeText); };
        QCOMPARE(runTask(desktop.paste.paste(text)), PasteResult::noFocusedElement);
        QTRY_COMPARE(target.text(), text);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    void pasteIntoOurOwnWindowIsNoFocusedElement() {
        Desktop desktop;
        QLineEdit field;
        field.show();
        field.activateWindow();
        QTRY_VERIFY(field.hasFocus());
        QCOMPARE(runTask(desktop.paste.paste("mine")), PasteResult::noFocusedElement);
    }

    // Terminals paste with their own keys: xterm the primary selection with Shift+Insert, a VTE terminal
    // with Ctrl+Shift+V, and a terminal no table knows by the role its focused element has on the bus.
    void pasteLandsInTerminals_data() {
        QTest::addColumn<QString>("emulator");
        QTest::addColumn<QString>("runAs");
        QTest::addColumn<QString>("keys");
        QTest::newRow("xterm") << "xterm"
                               << ""
                               << "Shift+Insert";
        QTest::newRow("VTE") << "lxterminal"
                             << ""
                             << "Ctrl+Shift+V";
        QTest::newRow("unknown VTE terminal") << "lxterminal"
                                              << "parlaterm"
                                              << "Ctrl+Shift+V";
    }

    void pasteLandsInTerminals() {
        QFETCH(QString, emulator);
        QFETCH(QString, runAs);
        QFETCH(QString, keys);
        Desktop desktop;
        TerminalTarget terminal(emulator, runAs);
        QVERIFY(terminal.started());
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), terminal.title(), 30000);
        const QString command = QStringLiteral("git commit -m 'first draft'");
        const PasteResult result = runTask(desktop.paste.paste(command));
        qInfo("%s as %s: %s, %s", qPrintable(emulator), qPrintable(desktop.paste.lastTarget().applicationId()),
              qPrintable(desktop.paste.lastTarget().role), qPrintable(rawValue(result)));
        QCOMPARE(desktop.paste.manualPasteKeys(), keys);
        QTRY_COMPARE(terminal.typed(), command);
        // Clipboard managers are asked to forget it; xterm pasted it from the primary selection.
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->data("x-kde-passwordManagerHint"), QByteArray("secret"));
        if (keys == "Shift+Insert")
            QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Selection), command);
    }

    // A password field gets nothing, neither inserted nor pasted nor typed: the text waits on the clipboard.
    void passwordFieldsGetNothing() {
        for (const bool gtk : {false, true}) {
            Desktop desktop;
            std::unique_ptr<QtTarget> qt;
            std::unique_ptr<GtkTarget> gtkTarget;
            if (gtk) {
                gtkTarget = std::make_unique<GtkTarget>(true);
                QVERIFY(gtkTarget->shown());
            } else {
                qt = std::make_unique<QtTarget>(QtTarget::Exposure::always, QtTarget::Field::password);
                QVERIFY(qt->waitUntilFocused());
            }
            TaskProbe<PasteResult> probe(desktop.paste.paste("not a password"));
            QVERIFY(probe.waitUntilDone(10000));
            QVERIFY(thrownOr(probe, PasteError(PasteError::Kind(-1))) == PasteError::passwordField(true));
            QCOMPARE(desktop.paste.lastTarget().role, QStringLiteral("password text"));
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("not a password"));
            QTest::qWait(300); // a paste, had one been sent, would have landed by now
            QCOMPARE(gtk ? gtkTarget->finish() : qt->text(), QString());
        }
    }

    void pasteIntoAGtkApplication() {
        Desktop desktop;
        GtkTarget target;
        QVERIFY(target.shown());
        // Whichever path reaches it (here GTK does not join the accessibility bus, so the clipboard does),
        // the text must land.
        const PasteResult result = runTask(desktop.paste.paste("Grüße from GTK"));
        qInfo("GTK target reached by: %s", qPrintable(rawValue(result)));
        QTest::qWait(200);
        QCOMPARE(target.finish(), QStringLiteral("Grüße from GTK"));
    }

    // A target that stops answering in the middle of an insertion holds the main thread only briefly,
    // and gets the text once exactly when it runs again.
    void stoppedTargetHoldsTheMainThreadBriefly() {
        Desktop desktop;
        QtTarget target;
        QVERIFY(target.waitUntilFocused());
        QCOMPARE(::kill(pid_t(target.processId()), SIGSTOP), 0);
        MainThreadStallMeter stall;
        TaskProbe<PasteResult> probe(desktop.paste.paste("landed after all"));
        QVERIFY(probe.waitUntilDone(10000));
        const qint64 longest = stall.longestMs();
        ::kill(pid_t(target.processId()), SIGCONT);
        qInfo("stopped target: main thread held at most %lld ms (bound %d ms), result %s", longest,
              stoppedTargetBoundMs, qPrintable(rawValue(probe.result())));
        QVERIFY2(longest <= stoppedTargetBoundMs, qPrintable(QString::number(longest)));
        QTRY_COMPARE(target.text(), QStringLiteral("landed after all"));
        // Once: it stays so, looked at again and again for 300 ms.
        QDeadlineTimer window(300);
        while (!window.hasExpired()) {
            QCOMPARE(target.text(), QStringLiteral("landed after all"));
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        }
    }
};

QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
