/*
 * Drives HotkeyManager with a fake hotkey registrar, a fake key event monitor and a real
 * notification center, and checks which toggle and release requests reach its callbacks. A
 * shortcut with a key goes through the registrar. A shortcut of modifiers alone (key code -1) is
 * followed through the monitor's flag changes. Requests arrive only once events are processed, so
 * tests read them through delivered(). The hotkeyPressed notification is counted even when
 * suspension withholds the requests. Failed registrations are kept as lastError until a later
 * success clears them, and registering again can switch between the two kinds of shortcut.
 */
#include "core/hotkey/HotkeyManager.h"
#include "core/support/NotificationCenter.h"
#include "support/FakeDesktop.h"

#include <QTest>

using namespace parlanote;
using namespace parlanote::test;
using Type = KeyEvent::Type;

namespace {

// Modifier bits sent as the flags of monitor events; the tests combine them with | and end a hold
// by sending zero.
constexpr quint64 optionFlag = 0x80000;
constexpr quint64 shiftFlag = 0x20000;

// Members are built in declaration order, so registrar, monitor and notifications must come before
// manager, and notifications before observer; moving them below would hand unconstructed objects
// to the manager.
struct Shortcut {
    FakeHotKeyRegistrar registrar;
    FakeKeyEventMonitor monitor;
    NotificationCenter notifications;
    HotkeyManager manager{registrar, monitor, notifications};
    QStringList requests;
    int announced = 0;
    // announced counts each hotkeyPressed notification, which is independent of whether a request
    // is delivered.
    Subscription observer = notifications.addObserver(NotificationCenter::hotkeyPressed, [this] { ++announced; });
    Shortcut() {
        manager.onToggleRequest = [this] { requests << "toggle"; };
        manager.onReleaseRequest = [this] { requests << "release"; };
    }
    // Requests are delivered after the current event.
    QStringList delivered() {
        // Lets the queued requests run, then empties the list, so each call returns only what
        // arrived since the previous call.
        QCoreApplication::processEvents();
        return std::exchange(requests, {});
    }
};

} // namespace

class HotkeyManagerTest : public QObject {
    Q_OBJECT

private slots:
    void keyShortcutPressesToggle() {
        Shortcut s;
        QVERIFY(s.manager.registerShortcut(49, 2048));
        QCOMPARE(s.registrar.registered, std::optional(std::pair<quint32, quint32>(49, 2048)));
        // The press only queues the toggle: requests is still empty until delivered() processes
        // events.
        s.registrar.pressRegistered();
        QVERIFY(s.requests.isEmpty());
        QCOMPARE(s.delivered(), QStringList{"toggle"});
        QCOMPARE(s.announced, 1);

        // A foreign signature and the right signature with a different id must both be ignored,
        // giving no request and no further announcement.
        s.registrar.press(HotKeyRegistrar::HotKeyID{0x41424344, 1}); // someone else's
        s.registrar.press(HotKeyRegistrar::HotKeyID{HotkeyManager::hotKeySignature, 2});
        QCOMPARE(s.delivered(), QStringList{});
        QCOMPARE(s.announced, 1);

        // Registering a new shortcut must reuse the event handler already installed, so
        // handlerInstalls stays at 1.
        QVERIFY(s.manager.registerShortcut(40, 768));
        QCOMPARE(s.registrar.handlerInstalls, 1);
    }

    void suspendedStillAnnounces() {
        Shortcut s;
        s.manager.registerShortcut(49, 2048);
        // With suspended set, the press posts the notification but queues no toggle.
        s.manager.suspended = true;
        s.registrar.pressRegistered();
        QCOMPARE(s.delivered(), QStringList{});
        QCOMPARE(s.announced, 1);
    }

    // Each row makes one registrar step fail with the same status, and the expected text names the
    // step that failed.
    void registrationFailuresAreKept_data() {
        QTest::addColumn<bool>("failInstall");
        QTest::addColumn<QString>("text");
        QTest::newRow("register") << false << "Failed to register hotkey (OSStatus: -9878).";
        QTest::newRow("install") << true << "Failed to install hotkey event handler (OSStatus: -9878).";
    }

    void registrationFailuresAreKept() {
        QFETCH(bool, failInstall);
        QFETCH(QString, text);
        Shortcut s;
        (failInstall ? s.registrar.installStatus : s.registrar.registerStatus) = -9878;
        QVERIFY(!s.manager.registerShortcut(49, 2048));
        QVERIFY(!s.registrar.registered);
        QCOMPARE(s.manager.lastError()->description(), text);
        // Resetting both statuses to 0 lets the next registration succeed, and that success clears
        // lastError.
        s.registrar.installStatus = s.registrar.registerStatus = 0;
        QVERIFY(s.manager.registerShortcut(49, 2048));
        QVERIFY(!s.manager.lastError());
    }

    void modifierOnlyHoldGivesOneToggleAndOneRelease() {
        Shortcut s;
        // With key code -1 nothing is registered with the registrar; the monitor's flagsChanged
        // events drive the hold instead.
        QVERIFY(s.manager.registerShortcut(-1, 2048));
        QVERIFY(!s.registrar.registered);
        // Option going down starts the hold with one toggle. Adding Shift, a key up and letting
        // Shift go keep it held. Only flags of 0 end it, with one release.
        s.monitor.send(Type::flagsChanged, optionFlag);
        s.monitor.send(Type::flagsChanged, optionFlag | shiftFlag); // Shift joins: nothing new
        s.monitor.send(Type::keyUp, optionFlag | shiftFlag, 1);
        s.monitor.send(Type::flagsChanged, optionFlag); // Shift let go first: still held
        QVERIFY(s.manager.holdActive());
        s.monitor.send(Type::flagsChanged, 0);
        QCOMPARE(s.delivered(), (QStringList{"toggle", "release"}));
        QCOMPARE(s.announced, 1);
        QCOMPARE(s.monitor.count(), 1); // the release monitor is gone
    }

    void suspendedHoldWithholdsBothRequests() {
        Shortcut s;
        // Under suspension a whole press and release delivers neither request, yet the press is
        // announced once.
        s.manager.registerShortcut(-1, 2048);
        s.manager.suspended = true;
        s.monitor.send(Type::flagsChanged, optionFlag);
        s.monitor.send(Type::flagsChanged, 0);
        QCOMPARE(s.delivered(), QStringList{});
        QCOMPARE(s.announced, 1);
    }

    void noModifiersNoShortcut() {
        Shortcut s;
        // No key and no modifiers leaves nothing to watch, so registration fails and no monitor is
        // added.
        QVERIFY(!s.manager.registerShortcut(-1, 0));
        QCOMPARE(s.monitor.count(), 0);
    }

    // Where the registrar reports a release (a desktop portal), it ends a held dictation in hold mode only.
    void chordReleaseEndsOnlyAHeldDictation_data() {
        QTest::addColumn<bool>("holdMode");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("hold") << true << QStringList{"toggle", "release"};
        QTest::newRow("toggle") << false << QStringList{"toggle"};
    }
    void chordReleaseEndsOnlyAHeldDictation() {
        QFETCH(bool, holdMode);
        Shortcut s;
        // releaseEndsDictation picks the mode: in hold mode the registrar's release queues a
        // release after the toggle, otherwise the release is dropped.
        s.manager.releaseEndsDictation = holdMode;
        s.manager.registerShortcut(49, 2048);
        s.registrar.pressRegistered();
        s.registrar.releaseRegistered();
        QFETCH(QStringList, requests);
        QCOMPARE(s.delivered(), requests);
    }

    // A modifier held alone needs a key monitor; where there is none the shortcut fails, and says so.
    void modifierOnlyWithoutAKeyMonitorFails() {
        Shortcut s;
        s.monitor.canMonitor = false;
        QVERIFY(!s.manager.registerShortcut(-1, 2048));
        QVERIFY(s.manager.lastError());
        // The failure is kept as lastError with the registerFailed kind, so callers can show it
        // like any other registration failure.
        QCOMPARE(s.manager.lastError()->kind(), HotkeyManager::HotkeyError::Kind::registerFailed);
    }

    void reregisteringSwitchesKinds() {
        Shortcut s;
        s.manager.registerShortcut(-1, 2048);
        // Each call replaces the previous shortcut: a keyed one removes the modifier monitor, and
        // the later modifier-only one unregisters the key and adds a single monitor again.
        s.manager.registerShortcut(49, 2048);
        QCOMPARE(s.monitor.count(), 0);
        QVERIFY(s.registrar.registered);
        s.manager.registerShortcut(-1, 4096);
        QVERIFY(!s.registrar.registered);
        QCOMPARE(s.monitor.count(), 1);
    }
};

QTEST_GUILESS_MAIN(HotkeyManagerTest)
#include "tst_hotkeymanager.moc"
