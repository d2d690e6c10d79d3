/*
 * Exercises PasteController on fake accessibility, pasteboard, key synthesizer, window and
 * workspace objects and a manual clock. For each case it checks whether text is written straight
 * into the focused element over the accessibility bus, left on the clipboard and pasted with a key
 * chord, or typed. On the clipboard path the chord is sent only after 50 ms of clock time, so
 * tests advance the clock before reading a result. PermissionsManager shares the same fakes and
 * clock, so its accessibility checks, polling and direct-insertion switch change what paste
 * returns. The tables pin the spacing rules, the keys chosen per window and the errors raised when
 * text cannot be delivered.
 */
#include "core/paste/PasteController.h"
#include "core/paste/PasteError.h"
#include "core/paste/PermissionsManager.h"
#include "support/FakeDesktop.h"
#include "support/ManualClock.h"
#include "support/TaskRunner.h"

#include <QSignalSpy>
#include <QTest>

using namespace parlanote;
using namespace parlanote::test;
using namespace std::chrono_literals;

namespace {

// Passed to the controller as its own process id; a focused element in this process is treated as
// no focus, as the "our own window" row shows.
constexpr qint64 ownProcess = 100;

// Declaration order matters: permissions is built from accessibility, keys, microphone and clock,
// and controller from permissions and the other fakes, so every one of those must be declared
// above it.
struct Paste {
    ManualClock clock;
    FakeAccessibilityService accessibility;
    FakeMicrophone microphone;
    FakeWorkspace workspace;
    FakePasteboard pasteboard;
    FakeKeySynthesizer keys;
    PermissionsManager permissions{accessibility, keys, microphone, clock};
    FakeActiveWindow window;
    PasteController controller{{permissions, accessibility, pasteboard, keys, window, workspace}, clock, ownProcess};

    // Pastes, letting the clock pass the 50 ms the clipboard needs to settle.
    PasteResult paste(const QString& text) {
        // The probe is attached before the clock moves, so it catches the task finishing once the
        // wait has passed; result() is read only after that.
        TaskProbe<PasteResult> probe(controller.paste(text));
        clock.advance(50ms);
        return probe.result();
    }
};

} // namespace

class PasteControllerTest : public QObject {
    Q_OBJECT

private slots:
    // Only an element that is settable and accepts the text gives directInsert. Either one false
    // falls back to the clipboard. An element in our own process counts as no focus. A browser
    // identity gives clipboardUnverified with nothing written over the bus.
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
        // identities maps a process id to the application identity the controller looks up; the
        // "no focus" row maps id 0 to an empty identity.
        p.workspace.identities[processId] = identity;

        // Accented and CJK text checks that the text reaches its target unchanged.
        QCOMPARE(p.paste("Grüße, 世界"), result);
        const bool direct = result == PasteResult::directInsert;
        // A direct insert sends no chord and keeps the earlier clipboard contents. Every other
        // result puts the text on the clipboard and sends exactly one chord.
        QCOMPARE(p.keys.chords, direct ? 0 : 1);
        QCOMPARE(p.pasteboard.contents,
                 direct ? QStringLiteral("what was there before") : QStringLiteral("Grüße, 世界"));
        // In the browser and no-focus cases the element itself must not be touched at all.
        if (result == PasteResult::clipboardUnverified || result == PasteResult::noFocusedElement)
            QVERIFY(p.accessibility.written.isEmpty());
    }

    // Consecutive dictations do not run together: a space after a word or a closing mark, none after a
    // blank, an opening bracket or at the start of the field.
    void directInsertionKeepsWordsApart_data() {
        // before is the character ahead of the insertion point, empty at the start of the field.
        // For example, 'y' then "please" is written as " please", while '(' then "aside" stays
        // "aside", and text opening with a comma gets no space.
        QTest::addColumn<std::optional<QChar>>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("start of the field") << std::optional<QChar>() << "please"
                                            << "please";
        QTest::newRow("after a word") << std::optional<QChar>('y') << "please"
                                      << " please";
        QTest::newRow("after a full stop") << std::optional<QChar>('.') << "Please"
                                           << " Please";
        QTest::newRow("after a closing quote") << std::optional<QChar>(QChar(0x201D)) << "then"
                                               << " then";
        QTest::newRow("after a blank") << std::optional<QChar>(' ') << "please"
                                       << "please";
        QTest::newRow("after a line break") << std::optional<QChar>('\n') << "please"
                                            << "please";
        QTest::newRow("after an opening bracket") << std::optional<QChar>('(') << "aside"
                                                  << "aside";
        QTest::newRow("text starting with a comma") << std::optional<QChar>('y') << ", too"
                                                    << ", too";
    }

    void directInsertionKeepsWordsApart() {
        QFETCH(std::optional<QChar>, before);
        QFETCH(QString, text);
        QFETCH(QString, written);
        Paste p;
        p.accessibility.before = before;
        QCOMPARE(p.paste(text), PasteResult::directInsert);
        QCOMPARE(p.accessibility.written, QStringList{written});
    }

    // Through the clipboard what comes before cannot be read: a finished sentence ends with a space.
    void clipboardSentenceEndsWithASpace_data() {
        // With the setting on, text ending in '.' or '?' gets one trailing space, so "Ready?"
        // becomes "Ready? ". Text without a sentence end, or any text with the setting off, goes
        // to the clipboard unchanged.
        QTest::addColumn<bool>("setting");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("sentence") << true << "See you at ten."
                                  << "See you at ten. ";
        QTest::newRow("question") << true << "Ready?"
                                  << "Ready? ";
        QTest::newRow("no sentence end") << true << "see you"
                                         << "see you";
        QTest::newRow("setting off") << false << "See you at ten."
                                     << "See you at ten.";
    }

    void clipboardSentenceEndsWithASpace() {
        QFETCH(bool, setting);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        Paste p;
        // Switching the bus off forces the clipboard path, which reports noFocusedElement, so only
        // the clipboard text is checked.
        p.accessibility.enabled = false;
        p.controller.spaceAfterSentences = [setting] { return setting; };
        QCOMPARE(p.paste(text), PasteResult::noFocusedElement);
        QCOMPARE(p.pasteboard.contents, clipboard);
    }

    void chordWaitsForTheClipboard() {
        Paste p;
        p.accessibility.settable = false;
        TaskProbe<PasteResult> probe(p.controller.paste("hello"));
        QCOMPARE(p.pasteboard.writes, 1);
        QCOMPARE(p.keys.chords, 0);
        // The clipboard was written at once, but the chord waits: none at 49 ms, exactly one at 50
        // ms.
        p.clock.advance(49ms);
        QCOMPARE(p.keys.chords, 0);
        p.clock.advance(1ms);
        QCOMPARE(p.keys.chords, 1);
    }

    void accessibilityBusOffPastesThroughTheClipboard() {
        Paste p;
        // With the bus disabled nothing is written to an element, yet the text still goes out
        // through the clipboard with one chord.
        p.accessibility.enabled = false;
        QCOMPARE(p.paste("hello"), PasteResult::noFocusedElement);
        QVERIFY(p.accessibility.written.isEmpty());
        QCOMPARE(p.pasteboard.contents, QStringLiteral("hello"));
        QCOMPARE(p.keys.chords, 1);
    }

    // Whatever cannot be delivered is still left on the clipboard; the error says whether it is there.
    void undeliveredTextStaysOnTheClipboard_data() {
        // Only the "chord failed" row gets as far as sending a chord. The other rows stop before
        // it, either because no keys can be sent or because the clipboard refused the text.
        QTest::addColumn<bool>("keysAvailable");
        QTest::addColumn<bool>("clipboardRefuses");
        QTest::addColumn<bool>("chordWorks");
        QTest::addColumn<bool>("notGranted");
        QTest::addColumn<int>("chords");
        QTest::newRow("no key delivery") << false << false << true << true << 0;
        QTest::newRow("no key delivery, clipboard refused") << false << true << true << true << 0;
        QTest::newRow("clipboard refused") << true << true << true << false << 0;
        QTest::newRow("chord failed") << true << false << false << false << 1;
    }

    void undeliveredTextStaysOnTheClipboard() {
        QFETCH(bool, keysAvailable);
        QFETCH(bool, clipboardRefuses);
        QFETCH(bool, chordWorks);
        QFETCH(bool, notGranted);
        QFETCH(int, chords);
        Paste p;
        p.accessibility.settable = false;
        p.keys.available = keysAvailable;
        p.keys.works = chordWorks;
        p.pasteboard.refuses = clipboardRefuses;
        TaskProbe<PasteResult> probe(p.controller.paste("hello"));
        p.clock.advance(50ms);
        // The kind is picked in order: accessibilityNotGranted when keys are unavailable, then
        // pasteChordFailed, otherwise clipboardWriteFailed. The second argument is true when the
        // clipboard took the text.
        const PasteError expected(notGranted    ? PasteError::Kind::accessibilityNotGranted
                                  : !chordWorks ? PasteError::Kind::pasteChordFailed
                                                : PasteError::Kind::clipboardWriteFailed,
                                  !clipboardRefuses);
        // Kind(-1) is a fallback that matches none of the expected errors, so the check passes
        // only when the expected error comes out of the task.
        QVERIFY(thrownOr(probe, PasteError(PasteError::Kind(-1))) == expected);
        // A refused write leaves the earlier contents in place, so the text is on the clipboard
        // only when the write succeeded.
        QCOMPARE(p.pasteboard.contents, clipboardRefuses ? QStringLiteral("what was there before") : "hello");
        QCOMPARE(p.keys.chords, chords);
        QVERIFY(p.accessibility.written.isEmpty());
    }

    // Each window gets the keys that paste there: terminals are known by name, or by the role their
    // focused element has on the bus; the user's choice for an application wins, for that one only.
    void keysFollowTheTarget_data() {
        // window lists the active window's identity strings, and is empty when only the bus names
        // the application. Terminals get Ctrl+Shift+V, xterm gets Shift+Insert, and a choice
        // applies only to the application it was made for. typeText types the text, while
        // manualPasteKeys still reports the keys detected for that window.
        QTest::addColumn<QStringList>("window");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("busName");
        QTest::addColumn<QString>("chosenFor");
        QTest::addColumn<std::optional<PasteKeys>>("chosen");
        QTest::addColumn<PasteKeys>("keys");
        QTest::addColumn<QString>("notice");
        const std::optional<PasteKeys> none;
        QTest::newRow("editor") << QStringList{"mousepad"} << "text"
                                << ""
                                << "" << none << PasteKeys::ctrlV << "Ctrl+V";
        QTest::newRow("VTE terminal") << QStringList{"lxterminal"} << "terminal"
                                      << ""
                                      << "" << none << PasteKeys::ctrlShiftV << "Ctrl+Shift+V";
        QTest::newRow("xterm by its class") << QStringList{"xterm", "xterm"} << ""
                                            << ""
                                            << "" << none << PasteKeys::shiftInsert << "Shift+Insert";
        QTest::newRow("unknown terminal by its role") << QStringList{"newterm"} << "terminal"
                                                      << ""
                                                      << "" << none << PasteKeys::ctrlShiftV << "Ctrl+Shift+V";
        QTest::newRow("named by the bus alone") << QStringList{} << "terminal"
                                                << "Konsole"
                                                << "" << none << PasteKeys::ctrlShiftV << "Ctrl+Shift+V";
        QTest::newRow("chosen for it") << QStringList{"mousepad"} << "text"
                                       << ""
                                       << "mousepad" << std::optional(PasteKeys::shiftInsert) << PasteKeys::shiftInsert
                                       << "Shift+Insert";
        QTest::newRow("chosen for another")
            << QStringList{"mousepad"} << "text"
            << ""
            << "gedit" << std::optional(PasteKeys::shiftInsert) << PasteKeys::ctrlV << "Ctrl+V";
        QTest::newRow("typed") << QStringList{"xterm"} << ""
                               << ""
                               << "xterm" << std::optional(PasteKeys::typeText) << PasteKeys::typeText
                               << "Shift+Insert";
    }

    void keysFollowTheTarget() {
        QFETCH(QStringList, window);
        QFETCH(QString, role);
        QFETCH(QString, busName);
        QFETCH(QString, chosenFor);
        QFETCH(std::optional<PasteKeys>, chosen);
        QFETCH(PasteKeys, keys);
        QFETCH(QString, notice);
        Paste p;
        p.window.identity = {window, 77};
        p.accessibility.role = role;
        p.accessibility.applicationName = busName;
        p.accessibility.accepts = false; // nothing takes the text directly
        // The callback is asked with the application's name and returns the row's choice only when
        // that name equals chosenFor.
        p.controller.chosenKeys = [&](const QString& application) {
            return application == chosenFor ? chosen : std::nullopt;
        };
        p.paste("ls -la");
        if (keys == PasteKeys::typeText) {
            QCOMPARE(p.keys.typed, QStringList{"ls -la"});
            QVERIFY(p.keys.sent.isEmpty());
        } else {
            QCOMPARE(p.keys.sent, QList<PasteKeys>{keys});
        }
        QCOMPARE(p.pasteboard.contents, QStringLiteral("ls -la"));
        // The text is also put in the primary selection only when Shift+Insert is the key used.
        QCOMPARE(p.pasteboard.lastOptions.primarySelection, keys == PasteKeys::shiftInsert);
        // manualPasteKeys gives the keys named to the user; only in the Ctrl+V rows is the text
        // also written over the bus.
        QCOMPARE(p.controller.manualPasteKeys(), notice);
        // A terminal's accessible text is its screen: nothing is inserted there directly.
        QCOMPARE(p.accessibility.written.isEmpty(), notice != "Ctrl+V");
    }

    // Nothing goes into a password field by itself, in any way; the clipboard has it for the user.
    void passwordFieldGetsNothing() {
        Paste p;
        // A "password text" role stops every way of delivery; the error's true argument says the
        // text is on the clipboard for the user.
        p.accessibility.role = QStringLiteral("password text");
        TaskProbe<PasteResult> probe(p.controller.paste("hunter2"));
        p.clock.advance(50ms);
        QVERIFY(thrownOr(probe, PasteError(PasteError::Kind(-1))) == PasteError::passwordField(true));
        QVERIFY(p.accessibility.written.isEmpty());
        QCOMPARE(p.keys.chords, 0);
        QVERIFY(p.keys.typed.isEmpty());
        QCOMPARE(p.pasteboard.contents, QStringLiteral("hunter2"));
    }

    void clipboardManagersAreAskedToKeepNoHistory() {
        // Runs once each way: whatever hideFromClipboardHistory returns is passed on as the
        // pasteboard's hiddenFromHistory option.
        for (const bool hidden : {true, false}) {
            Paste p;
            p.accessibility.settable = false;
            p.controller.hideFromClipboardHistory = [hidden] { return hidden; };
            p.paste("hello");
            QCOMPARE(p.pasteboard.lastOptions.hiddenFromHistory, hidden);
        }
    }

    // Where no keys can be sent (a Wayland session), the accessibility bus still delivers.
    void withoutKeyDeliveryAFieldOnTheBusStillGetsTheText() {
        Paste p;
        p.keys.available = false;
        // The element accepts the text over the bus, so no chord is needed and missing key
        // delivery does not matter.
        QCOMPARE(p.paste("hello"), PasteResult::directInsert);
        QCOMPARE(p.keys.chords, 0);
        QVERIFY(!p.accessibility.written.isEmpty());
    }

    // With access granted but the bus off, direct insertion stays unavailable until
    // enableDirectInsertion is called. That call emits directInsertionAvailableChanged once and
    // lets the next paste insert directly. If the bus cannot be enabled, the call returns false
    // and pastes report noFocusedElement.
    void directInsertionIsSwitchedOnOnRequest() {
        Paste p;
        p.accessibility.enabled = false;
        p.permissions.checkAccessibility();
        QSignalSpy changed(&p.permissions, &PermissionsManager::directInsertionAvailableChanged);
        QVERIFY(p.permissions.accessibilityGranted());
        QVERIFY(!p.permissions.directInsertionAvailable());
        QCOMPARE(p.accessibility.enableRequests, 0); // never by itself
        QVERIFY(p.permissions.enableDirectInsertion());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(p.paste("hello"), PasteResult::directInsert);

        Paste refused;
        refused.accessibility.enabled = false;
        refused.accessibility.enablable = false;
        refused.permissions.checkAccessibility();
        QVERIFY(!refused.permissions.enableDirectInsertion());
        QCOMPARE(refused.paste("hello"), PasteResult::noFocusedElement);
    }

    // While keys are unavailable, polling keeps finding access missing. Once they are available, a
    // later poll grants it, stops polling and leaves no pending timer on the clock.
    void permissionsPollUntilTrusted() {
        Paste p;
        p.keys.available = false;
        p.permissions.checkAccessibility();
        p.permissions.startAccessibilityPolling();
        p.permissions.startAccessibilityPolling(); // a second poll is not started
        p.clock.advance(4s);
        QVERIFY(!p.permissions.accessibilityGranted());
        p.keys.available = true;
        p.clock.advance(2s);
        QVERIFY(p.permissions.accessibilityGranted());
        QVERIFY(!p.permissions.isPolling());
        QCOMPARE(p.clock.pendingCount(), 0);
    }
};

QTEST_GUILESS_MAIN(PasteControllerTest)
#include "tst_pastecontroller.moc"
