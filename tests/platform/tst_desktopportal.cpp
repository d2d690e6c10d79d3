/*
 * Drives the Linux desktop integration (global shortcuts, the remote keyboard, the colour scheme
 * and session detection) against a fake portal process. Most tests start their own
 * FakePortalProcess, check that it is ready, act through the client, then compare what the fake
 * recorded in state() with what the client's callbacks saw. Portal replies arrive asynchronously,
 * so results are polled with QTRY_ macros, while a fixed wait is used where a test checks that
 * something did not happen. The no-portal test and the session-kind test start no fake, so the
 * first depends on no portal answering.
 */
#include "platform/linux/DesktopSession.h"
#include "platform/linux/DesktopWorkspace.h"
#include "platform/linux/PortalGlobalShortcuts.h"
#include "platform/linux/PortalRemoteKeyboard.h"
#include "support/FakePortalProcess.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace parlanote;
using parlanote::test::FakePortalProcess;

namespace {

// Press and release handlers count only this id, so events for any other id are not counted.
constexpr HotKeyRegistrar::HotKeyID dictation{0x504C4E54, 1};
// The key code and modifier mask that registerHotKey takes; the data rows expect them to give
// "ALT+space".
constexpr quint32 space = 49;
constexpr quint32 alt = 2048;

// The client as the application holds it, with what it was told.
struct Client {
    PortalGlobalShortcuts shortcuts;
    // Counts presses of the dictation id only.
    int presses = 0;
    int releases = 0;
    // Key codes from the installed key-down monitor; the cancel shortcut is expected to arrive
    // here.
    QList<int> keyDowns;
    // Each trigger reported through onBound, in order, so a second binding adds a second entry.
    QStringList bound;
    QStringList failures;

    Client() {
        // The handler receives an optional id; an empty one never compares equal to dictation and
        // is not counted.
        shortcuts.installHandler([this](std::optional<HotKeyRegistrar::HotKeyID> id) {
            if (id == dictation)
                ++presses;
        });
        shortcuts.installReleaseHandler([this](HotKeyRegistrar::HotKeyID id) {
            if (id == dictation)
                ++releases;
        });
        shortcuts.install(KeyEventMonitor::keyDownMask, [this](const KeyEvent& event) { keyDowns << event.keyCode; });
        shortcuts.onBound = [this](const QString& trigger) { bound << trigger; };
        shortcuts.onFailed = [this](const QString& reason) { failures << reason; };
    }
};

} // namespace

class TestDesktopPortal : public QObject {
    Q_OBJECT

private slots:
    void triggerForTheStoredChord_data() {
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<quint32>("modifiers");
        QTest::addColumn<QString>("trigger");
        // Modifiers come first in CTRL, SHIFT, LOGO, ALT style; the key is named after them, e.g.
        // "space", "d" or "F5".
        QTest::newRow("Alt+Space") << space << alt << "ALT+space";
        QTest::newRow("Ctrl+Shift+D") << quint32(2) << quint32(4096 | 512) << "CTRL+SHIFT+d";
        QTest::newRow("Super+F5") << quint32(96) << quint32(256) << "LOGO+F5";
        // A key code of all ones with only a modifier gives no trigger at all.
        QTest::newRow("modifier alone") << quint32(-1) << alt << "";
    }
    void triggerForTheStoredChord() {
        QFETCH(quint32, keyCode);
        QFETCH(quint32, modifiers);
        QFETCH(QString, trigger);
        // preferredTrigger is static, so these rows need no portal.
        QCOMPARE(PortalGlobalShortcuts::preferredTrigger(keyCode, modifiers), trigger);
    }

    void aSessionOfOurOwnBindsBothShortcutsAndReportsPressReleaseAndCancel() {
        FakePortalProcess portal(FAKE_PORTAL);
        QVERIFY(portal.isReady());
        QVERIFY(PortalGlobalShortcuts::isOffered());
        Client client;
        // registerHotKey returns 0 at once; the binding is only known later, through onBound.
        QCOMPARE(client.shortcuts.registerHotKey(space, alt, dictation), 0);
        // The client reports the trigger as the portal describes it ("alt-space"), not the
        // "ALT+space" it asked for.
        QTRY_COMPARE(client.bound, QStringList{"alt-space"});
        QCOMPARE(portal.state()["preferredTriggers"].toStringList(), QStringList{"ALT+space"});
        // One registration binds two shortcuts in the same session: dictate and cancel.
        QCOMPARE(portal.state()["bound"].toStringList(), (QStringList{"dictate", "cancel"}));
        QCOMPARE(client.shortcuts.boundTrigger(), "alt-space");

        portal.activate("dictate");
        QTRY_COMPARE(client.presses, 1);
        portal.deactivate("dictate");
        QTRY_COMPARE(client.releases, 1);
        portal.activate("cancel");
        QTRY_COMPARE(client.keyDowns, QList<int>{53}); // as Escape
        // The cancel shortcut arrives only as a key-down and does not count as a press of the
        // dictation id.
        QCOMPARE(client.presses, 1);

        // The user gives it another key in the desktop's settings: that is what we show.
        portal.changeTrigger("Meta+D");
        // boundTrigger follows the trigger the desktop reports after a change, without a new
        // registration.
        QTRY_COMPARE(client.shortcuts.boundTrigger(), "Meta+D");
        QVERIFY(client.failures.isEmpty());
    }

    void anotherChordClosesTheOldSessionAndEventsOfOtherSessionsAreIgnored() {
        FakePortalProcess portal(FAKE_PORTAL);
        QVERIFY(portal.isReady());
        Client client;
        client.shortcuts.registerHotKey(space, alt, dictation);
        QTRY_COMPARE(client.bound.size(), 1);
        const QString first = portal.state()["session"].toString();
        // A second chord opens a new session; the preferred triggers of both sessions stay
        // recorded in order.
        client.shortcuts.registerHotKey(2, 4096, dictation);
        QTRY_COMPARE(client.bound.size(), 2);
        QCOMPARE(portal.state()["preferredTriggers"].toStringList(), (QStringList{"ALT+space", "CTRL+d"}));
        QTRY_COMPARE(portal.state()["closedSessions"].toStringList(), QStringList{first});

        // The fake now emits its activations under the old session's handle.
        portal.setSession(first); // a session that is no longer ours
        portal.activate("dictate");
        // Nothing is polled for here, so a fixed 50 ms passes before checking that no press was
        // counted.
        QTest::qWait(50);
        QCOMPARE(client.presses, 0);

        // Unregistering closes the current session too, making two closed sessions.
        client.shortcuts.unregisterHotKey();
        QTRY_COMPARE(portal.state()["closedSessions"].toStringList().size(), 2);
    }

    void aRefusalSaysSoInPlainWords_data() {
        QTest::addColumn<bool>("declined");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the user declined") << true << "the request to use a shortcut was declined";
        QTest::newRow("nothing bound") << false << "the desktop bound no shortcut for Parlanote";
    }
    void aRefusalSaysSoInPlainWords() {
        QFETCH(bool, declined);
        QFETCH(QString, reason);
        FakePortalProcess portal(FAKE_PORTAL);
        QVERIFY(portal.isReady());
        // The row picks the fake's behaviour: declining the request, or answering while binding
        // nothing.
        declined ? portal.setDecline(true) : portal.setBindsNothing(true);
        Client client;
        QCOMPARE(client.shortcuts.registerHotKey(space, alt, dictation), 0);
        // Each kind of refusal is reported once through onFailed, and failure() keeps the same
        // text afterwards.
        QTRY_COMPARE(client.failures, QStringList{reason});
        QVERIFY(client.shortcuts.boundTrigger().isEmpty());
        QCOMPARE(client.shortcuts.failure(), reason);
    }

    void withoutAPortalTheFailureIsReported() {
        // No fake portal runs in this test, so no portal is offered.
        QVERIFY(!PortalGlobalShortcuts::isOffered());
        Client client;
        // Registration still returns 0; the failure arrives later, through onFailed.
        QCOMPARE(client.shortcuts.registerHotKey(space, alt, dictation), 0);
        QTRY_COMPARE(client.failures.size(), 1);
        QVERIFY2(client.failures.first().startsWith("no desktop portal answered"), qPrintable(client.failures.first()));
    }

    // The keyboard for the paste chord: asked once, then restored with the token the desktop gave.
    void aGrantedKeyboardPastesAndIsRestoredWithItsToken() {
        FakePortalProcess portal(FAKE_PORTAL);
        QVERIFY(portal.isReady());
        QVERIFY(PortalRemoteKeyboard::isOffered());
        QTemporaryDir state;
        const QString tokenFile = state.filePath("remote-desktop-token");
        {
            // The first keyboard is destroyed at the end of this block, before the token file is
            // read and a second keyboard restores from it.
            PortalRemoteKeyboard keyboard(tokenFile);
            QVERIFY(!keyboard.isAvailable());
            // Before start, and before the desktop grants it, no chord is sent.
            QVERIFY(!keyboard.pasteChord(PasteKeys::ctrlV));
            keyboard.start();
            QTRY_VERIFY(keyboard.isAvailable());
            QVERIFY(keyboard.pasteChord(PasteKeys::ctrlV));
            // Control down, V down, V up, Control up.
            QTRY_COMPARE(portal.state()["keysyms"].toStringList(),
                         (QStringList{"65507:1", "118:1", "118:0", "65507:0"}));
            // A terminal's chord, then typed text: keysyms, which the desktop finds on its own layout.
            QVERIFY(keyboard.pasteChord(PasteKeys::ctrlShiftV));
            QVERIFY(keyboard.typeText(QStringLiteral("a\u00e9\u20ac")));
            // The first four keysyms belong to the Ctrl+V chord; Ctrl+Shift+V presses its
            // modifiers in order and releases them in reverse, and each typed character follows as
            // a press and a release.
            QTRY_COMPARE(portal.state()["keysyms"].toStringList().mid(4),
                         (QStringList{"65507:1", "65505:1", "118:1", "118:0", "65505:0", "65507:0", "97:1", "97:0",
                                      "233:1", "233:0", "16785580:1", "16785580:0"}));
        }
        QFile stored(tokenFile);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        // The file holds exactly the token the fake handed out.
        QCOMPARE(stored.readAll(), "token-1");
        // The token file must not be readable by the group or by others.
        QCOMPARE(stored.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

        PortalRemoteKeyboard again(tokenFile);
        again.start();
        QTRY_VERIFY(again.isAvailable());
        // The first start sent an empty restore token and the second sent the stored one.
        QCOMPARE(portal.state()["restoreTokens"].toStringList(), (QStringList{"", "token-1"}));

        // The user takes the keyboard back: no chord is reported as sent from then on.
        portal.revokeKeyboard();
        QTRY_VERIFY(!again.isAvailable());
        QVERIFY(!again.pasteChord(PasteKeys::ctrlV));
    }

    // The desktop's colour scheme is asked without waiting for the answer, and followed when it changes.
    void theColourSchemeArrivesAndIsFollowed() {
        FakePortalProcess portal(FAKE_PORTAL);
        QVERIFY(portal.isReady());
        DesktopWorkspace workspace;
        int changes = 0;
        workspace.onAppearanceChanged = [&] { ++changes; };
        QCOMPARE(workspace.prefersDarkAppearance(), std::nullopt); // not known yet: nothing waited for it
        // The first answer from the fake reports a dark preference.
        QTRY_COMPARE(workspace.prefersDarkAppearance(), std::optional(true));
        // After the fake's scheme changes to 2, the workspace is expected to report no dark
        // preference.
        portal.setColorScheme(2);
        QTRY_COMPARE(workspace.prefersDarkAppearance(), std::optional(false));
        // Both the first answer and the change call onAppearanceChanged.
        QCOMPARE(changes, 2);
    }

    void aDeclinedKeyboardSendsNothing() {
        FakePortalProcess portal(FAKE_PORTAL);
        QVERIFY(portal.isReady());
        portal.setDecline(true);
        QTemporaryDir state;
        PortalRemoteKeyboard keyboard(state.filePath("remote-desktop-token"));
        keyboard.start();
        // A fixed wait, since the check is that the keyboard never becomes available.
        QTest::qWait(300);
        QVERIFY(!keyboard.isAvailable());
        QVERIFY(!keyboard.pasteChord(PasteKeys::ctrlV));
        // A declined request leaves no token file behind.
        QVERIFY(!QFile::exists(state.filePath("remote-desktop-token")));
    }

    void theSessionKindComesFromQtAndTheSession_data() {
        // Each row gives Qt's platform name, XDG_SESSION_TYPE and WAYLAND_DISPLAY, and whether the
        // session counts as Wayland: always on the wayland platform, on xcb only with a Wayland
        // display set, and never offscreen.
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("sessionType");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<bool>("wayland");
        QTest::newRow("Qt on Wayland") << "wayland"
                                       << ""
                                       << "" << true;
        QTest::newRow("Qt on X11, X11 session") << "xcb"
                                                << "x11"
                                                << "" << false;
        QTest::newRow("Qt on XWayland") << "xcb"
                                        << "wayland"
                                        << "wayland-0" << true;
        QTest::newRow("XWayland, session type unset") << "xcb"
                                                      << ""
                                                      << "wayland-0" << true;
        QTest::newRow("offscreen") << "offscreen"
                                   << "wayland"
                                   << "wayland-0" << false;
    }
    void theSessionKindComesFromQtAndTheSession() {
        QFETCH(QString, platform);
        QFETCH(QString, sessionType);
        QFETCH(QString, waylandDisplay);
        // The environment starts empty, not from the process's own, so the host session cannot
        // change the result.
        QProcessEnvironment environment;
        environment.insert("XDG_SESSION_TYPE", sessionType);
        environment.insert("WAYLAND_DISPLAY", waylandDisplay);
        QFETCH(bool, wayland);
        QCOMPARE(DesktopSession::detect(platform, environment) == DesktopSession::Session::wayland, wayland);
    }
};

// Runs with a core application only, since no test here creates widgets.
QTEST_GUILESS_MAIN(TestDesktopPortal)
#include "tst_desktopportal.moc"
