// The whole product on a Wayland session with no X server (scripts/wayland-session: sway, the
// accessibility bus on): Wayland-native editors get the sentence through the accessibility bus or the
// paste chord, the control commands or the desktop portal's shortcut drive the flow, and the overlays
// never take the focus from the editor.
#include "DictationSession.h"
#include "platform/linux/AtspiAccessibilityService.h"
#include "platform/linux/WaylandVirtualKeyboard.h"
#include "support/DesktopQueries.h"
#include "support/FakePortalProcess.h"
#include "support/TestSpeech.h"

#include <QJsonObject>
#include <QTest>
#include <atspi/atspi.h>
#include <memory>

using namespace parlanote::test;

namespace {

const QString qtTarget = QStringLiteral("Parlanote Qt target|qt_text_target");

// The whole text of the field with the keyboard focus, read over the accessibility bus: GTK on this
// headless sway takes no keys from a virtual keyboard, so the editor cannot be told to hand it over.
QString focusedFieldText() {
    parlanote::AtspiAccessibilityService accessibility;
    const auto element = accessibility.focusedElement(1.0);
    if (!element)
        return {};
    std::unique_ptr<AtspiText, decltype(&g_object_unref)> text(
        atspi_accessible_get_text_iface(static_cast<AtspiAccessible*>(element->handle.get())), g_object_unref);
    if (!text)
        return {};
    gchar* contents = atspi_text_get_text(text.get(), 0, -1, nullptr);
    const QString result = QString::fromUtf8(contents);
    g_free(contents);
    return result;
}

} // namespace

class WaylandDictationTest : public QObject {
    Q_OBJECT

private:
    DictationSession s;

    void expectLanded(const QString& text) {
        qInfo("landed: \"%s\"", qPrintable(text));
        QVERIFY2(wordErrorRate(s.sentence, text) <= 0.35, qPrintable(text));
    }

    // Signing in opens the panel; Escape closes it and gives the keyboard back.
    bool startSignedIn(const QJsonObject& settings = {}) {
        if (!s.startApp(settings) || !s.ensureSignedIn())
            return false;
        return !waitUntil([] { return focusedWaylandWindow() == "Parlanote|parlanote"; }, 1000) ||
               (typeOnWayland({"-k", "Escape"}) &&
                waitUntil([] { return focusedWaylandWindow() != "Parlanote|parlanote"; }, 5000));
    }

private slots:
    void initTestCase() {
        QVERIFY2(onWayland(), "run inside scripts/wayland-session");
        QVERIFY(s.start());
    }

    // What the application said, for the test that failed.
    void cleanup() {
        if (QTest::currentTestFailed() && s.hasApp())
            for (const QString& line : s.app().output().right(4000).split(u'\n'))
                qInfo("app: %s", qPrintable(line));
    }

    void theCommandsDictateIntoAWaylandQtEditor() {
        QVERIFY(s.startTarget());
        QTRY_COMPARE_WITH_TIMEOUT(focusedWaylandWindow(), qtTarget, 10000);
        QVERIFY2(startSignedIn(), qPrintable(s.app().output()));
        QVERIFY(s.app().output().contains(
            "app_platform session=wayland shortcut=commands paste=virtual-keyboard clipboard=wl-clipboard"));
        QTRY_COMPARE_WITH_TIMEOUT(focusedWaylandWindow(), qtTarget, 10000);

        const int recording = s.app().count("flow_phase phase=1");
        QVERIFY(s.command("toggle"));
        QVERIFY(s.app().waitFor("flow_phase phase=1", 5000) && s.app().count("flow_phase phase=1") > recording);
        QVERIFY(s.speak());
        // The HUD is up at the bottom centre (the pointer is unknown here), and the editor still has the
        // keyboard.
        QVERIFY(s.app().output().contains("overlays=sway"));
        const std::optional<QRect> hud = waylandWindowFrame("Parlanote HUD");
        QVERIFY(hud);
        QVERIFY2(std::abs(hud->center().x() - 640) <= 2 && hud->bottom() > 700,
                 qPrintable(QString("%1,%2 %3x%4").arg(hud->x()).arg(hud->y()).arg(hud->width()).arg(hud->height())));
        // The words heard so far float just above it, centred, without the focus.
        std::optional<QRect> words;
        const auto aboveThePill = [&] {
            words = waylandWindowFrame("Parlanote live words");
            return words && std::abs(words->center().x() - 640) <= 2 && words->bottom() < hud->top() &&
                   hud->top() - words->bottom() < 12;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(aboveThePill(),
                                  qPrintable(words ? QString("%1,%2 %3x%4")
                                                         .arg(words->x())
                                                         .arg(words->y())
                                                         .arg(words->width())
                                                         .arg(words->height())
                                                   : QString("no live words")),
                                  5000);
        QCOMPARE(focusedWaylandWindow(), qtTarget);
        const int idle = s.app().count("flow_phase phase=0");
        QVERIFY(s.command("toggle"));
        QVERIFY(waitUntil([&] { return s.app().count("flow_phase phase=0") > idle; }, 30000));
        QTRY_VERIFY_WITH_TIMEOUT(!s.targetText().isEmpty(), 10000);
        expectLanded(s.targetText());
        QVERIFY(!s.app().output().contains("flow_paste_unconfirmed")); // straight in, not by the clipboard
        QCOMPARE(focusedWaylandWindow(), qtTarget);
    }

    void aWaylandGtkEditorGetsItToo() {
        s.stopTarget();
        QVERIFY(startSignedIn());
        QProcess zenity;
        zenity.start("zenity", {"--entry", "--title", "Parlanote GTK target", "--text", "Type here"});
        QTRY_VERIFY_WITH_TIMEOUT(focusedWaylandWindow().startsWith("Parlanote GTK target|"), 60000);
        QVERIFY(s.dictateWithCommands());
        QTRY_VERIFY_WITH_TIMEOUT(!focusedFieldText().isEmpty(), 10000);
        expectLanded(focusedFieldText());
        QVERIFY(!s.app().output().contains("flow_paste"));
        zenity.terminate();
        zenity.waitForFinished(5000);
    }

    // An editor that is not on the accessibility bus: the text goes on the clipboard, set without the
    // keyboard focus, and a virtual keyboard pastes it.
    void offTheBusThePasteChordDeliversIt() {
        QVERIFY(s.startTarget(DictationSession::TargetExposure::offBus));
        QVERIFY(startSignedIn());
        QTRY_COMPARE_WITH_TIMEOUT(focusedWaylandWindow(), qtTarget, 10000);
        const int pasted = s.app().count("flow_paste_unconfirmed result=noFocusedElement");
        QVERIFY(s.dictateWithCommands());
        QCOMPARE(s.app().count("flow_paste_unconfirmed result=noFocusedElement"), pasted + 1);
        QTRY_VERIFY_WITH_TIMEOUT(!s.targetText().isEmpty(), 10000);
        expectLanded(s.targetText());
        QTRY_VERIFY(s.longestStallMs() >= 0);
        qInfo("longest main-thread stall of a dictation on sway, through the clipboard (ms): %d", s.longestStallMs());
        QProcess paste;
        paste.start("wl-paste", {"--no-newline"});
        QVERIFY(paste.waitForFinished(5000));
        QCOMPARE(QString::fromUtf8(paste.readAllStandardOutput()), s.targetText());
        QCOMPARE(focusedWaylandWindow(), qtTarget); // no walk-through pushed in front of the editor
    }

    // foot, a Wayland-native terminal, pastes with Ctrl+Shift+V from the virtual keyboard; sway names it.
    void footGetsTheDictation() {
        QVERIFY(startSignedIn());
        const QString typed = s.dictateIntoTerminal("foot");
        expectLanded(typed);
        QVERIFY(s.app().output().contains("paste_target application=foot"));
    }

    // Typing through the virtual keyboard gives any character, and the paste chord works again after it.
    void theVirtualKeyboardTypesAnyCharacter() {
        QVERIFY(s.startTarget(DictationSession::TargetExposure::offBus));
        QTRY_COMPARE_WITH_TIMEOUT(focusedWaylandWindow(), qtTarget, 10000);
        parlanote::WaylandVirtualKeyboard keyboard;
        QVERIFY(keyboard.isAvailable());
        const QString text = QStringLiteral("Grüße, 5 € \u2014 «ok»");
        QVERIFY(keyboard.typeText(text));
        QTRY_COMPARE(s.targetText(), text);
        QVERIFY(run("wl-copy", {" and pasted"}));
        QVERIFY(keyboard.pasteChord(parlanote::PasteKeys::ctrlV));
        QTRY_COMPARE(s.targetText(), text + " and pasted");
    }

    // A GTK editor off the bus gets it through the paste chord too (zenity prints its text when it
    // times out).
    void offTheBusAGtkEditorGetsItByThePasteChord() {
        s.stopTarget();
        QVERIFY(startSignedIn());
        QProcess zenity;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        zenity.setProcessEnvironment(environment);
        zenity.start("zenity",
                     {"--entry", "--title", "Parlanote GTK target", "--text", "Type here", "--timeout", "30"});
        QTRY_VERIFY_WITH_TIMEOUT(focusedWaylandWindow().startsWith("Parlanote GTK target|"), 60000);
        const int pasted = s.app().count("flow_paste_unconfirmed result=noFocusedElement");
        QVERIFY(s.dictateWithCommands());
        QCOMPARE(s.app().count("flow_paste_unconfirmed result=noFocusedElement"), pasted + 1);
        QVERIFY(zenity.waitForFinished(40000));
        expectLanded(QString::fromUtf8(zenity.readAllStandardOutput()).trimmed());
    }

    // No tray shows the icon here: the panel opens at start, and a start from the application menu while
    // Parlanote runs opens it again.
    void withoutATrayThePanelShowsItself() {
        QVERIFY(s.startApp());
        QVERIFY(s.app().waitFor("app_tray_unavailable"));
        QTRY_VERIFY_WITH_TIMEOUT(waylandWindows().contains("Parlanote|parlanote"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(focusedWaylandWindow(), QStringLiteral("Parlanote|parlanote"), 5000);
        // Floating in the top right corner, as on X11, not tiled beside the editor: sway centres it first,
        // and moves it when Parlanote's placement reaches it.
        std::optional<QRect> panel;
        const auto inTheCorner = [&] {
            panel = waylandWindowFrame("Parlanote");
            return panel && panel->right() > 1200 && panel->top() < 100 && panel->width() < 640;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(
            inTheCorner(),
            qPrintable(
                panel ? QString("%1,%2 %3x%4").arg(panel->x()).arg(panel->y()).arg(panel->width()).arg(panel->height())
                      : QString("no panel")),
            5000);
        QVERIFY(typeOnWayland({"-k", "Escape"}));
        QTRY_VERIFY_WITH_TIMEOUT(!waylandWindows().contains("Parlanote|parlanote"), 5000);
        QVERIFY(run(buildDir() + "/src/app/parlanote", {}, s.appEnvironment()));
        QTRY_VERIFY_WITH_TIMEOUT(waylandWindows().contains("Parlanote|parlanote"), 5000);
    }

    // The portal's shortcut in hold mode: down starts, up stops; its cancel shortcut abandons.
    void thePortalShortcutHoldsAndCancels() {
        FakePortalProcess portal(FAKE_PORTAL);
        QVERIFY(portal.isReady());
        QVERIFY(s.startTarget());
        QVERIFY(startSignedIn({{"recordingMode", "hold"}, {"holdHotkeyKeyCode", 49}, {"holdHotkeyModifiers", 2048}}));
        QVERIFY(s.app().output().contains("app_platform session=wayland shortcut=portal paste=virtual-keyboard"));
        QVERIFY(s.app().waitFor("hotkey_portal_bound trigger=\"alt-space\""));
        QCOMPARE(portal.state()["preferredTriggers"].toStringList(), QStringList{"ALT+space"});
        QTRY_COMPARE_WITH_TIMEOUT(focusedWaylandWindow(), qtTarget, 10000);

        const int idle = s.app().count("flow_phase phase=0");
        portal.activate("dictate");
        QVERIFY(s.app().waitFor("flow_phase phase=1", 5000));
        QVERIFY(s.speak());
        portal.deactivate("dictate");
        QVERIFY(waitUntil([&] { return s.app().count("flow_phase phase=0") > idle; }, 30000));
        QTRY_VERIFY_WITH_TIMEOUT(!s.targetText().isEmpty(), 10000);
        expectLanded(s.targetText());

        const int cancelled = s.app().count("flow_recording_cancelled");
        const int recording = s.app().count("flow_phase phase=1");
        portal.activate("dictate");
        QVERIFY(waitUntil([&] { return s.app().count("flow_phase phase=1") > recording; }, 5000));
        portal.activate("cancel");
        QVERIFY(waitUntil([&] { return s.app().count("flow_recording_cancelled") > cancelled; }, 5000));
    }

    void cleanupTestCase() { s.stop(); }
};

QTEST_MAIN(WaylandDictationTest)
#include "tst_waylanddictation.moc"
