// The tray item's two layered states, the account ping with its back-off, and the click rules, on the
// test clock with a scripted account endpoint.
#include "core/account/AccountStore.h"
#include "core/auth/AuthError.h"
#include "core/support/NotificationCenter.h"
#include "support/CapturingLogSink.h"
#include "support/FakeDesktop.h"
#include "support/ManualClock.h"
#include "ui/menubar/MenuBarController.h"

#include <QMenu>
#include <QTest>
#include <deque>

using namespace parlanote;
using namespace parlanote::test;
using namespace std::chrono_literals;
using AuthState = MenuBarController::AuthState;
using Look = MenuBarController::Look;

// Registered so QTest data columns can carry the flow state and auth state.
Q_DECLARE_METATYPE(MenuBarFlowState)
Q_DECLARE_METATYPE(AuthState)

namespace {

// Being a coroutine, it delivers a scripted failure through the returned task, so the controller
// meets it where it awaits the fetch rather than inside fetch itself.
QCoro::Task<MeResponse> answer(std::optional<MeResponse> value, std::exception_ptr error) {
    if (error)
        std::rethrow_exception(error);
    co_return *value;
}

// The account endpoint, answering each ping with the next scripted outcome (the last one repeats).
struct Account {
    std::deque<std::exception_ptr> outcomes; // null: success
    int calls = 0;

    // Every call is counted, even failing ones. An empty script means success, and every success
    // answers with the same email under a fresh id.
    QCoro::Task<MeResponse> fetch() {
        ++calls;
        std::exception_ptr next = outcomes.empty() ? nullptr : outcomes.front();
        if (outcomes.size() > 1)
            outcomes.pop_front();
        return answer(MeResponse{QUuid::createUuid(), QStringLiteral("ada@example.com")}, next);
    }
    // Replaces the whole script with one outcome, so every later ping fails with that error.
    template <typename E>
    void always(E error) {
        outcomes = {std::make_exception_ptr(error)};
    }
    // A single null outcome, so every later ping succeeds.
    void succeed() { outcomes = {nullptr}; }
};

// The controller is declared last so each dependency it is given already exists; its fetcher
// ignores the cancel token and always goes to the scripted account.
struct Tray {
    ManualClock clock;
    FakeWorkspace workspace;
    CapturingLogSink log;
    Account account;
    NotificationCenter notifications;
    AccountStore accountStore;
    MenuBarController menuBar{[this](CancelToken) { return account.fetch(); }, clock, workspace, notifications,
                              accountStore};
};

// The em dash used between the name and the auth detail in idle tool tips.
const QString dash = QStringLiteral("\u2014");

} // namespace

class MenuBarControllerTest : public QObject {
    Q_OBJECT

private slots:
    // Two layers: while the flow is idle, the auth state picks the icon and a "Parlanote — ..."
    // tool tip. Any other flow state hides the auth state behind its own "Parlanote : ..." look;
    // processing with unknown auth still shows processing. An error's text goes straight into the
    // tool tip.
    void looks_data() {
        QTest::addColumn<MenuBarFlowState>("flow");
        QTest::addColumn<AuthState>("auth");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("toolTip");
        const auto signedIn = AuthState::authenticated("ada@example.com");
        QTest::newRow("unknown") << MenuBarFlowState::idle() << AuthState::unknown() << "mic"
                                 << "Parlanote";
        QTest::newRow("not signed in") << MenuBarFlowState::idle() << AuthState::missingToken() << "mic.slash"
                                       << "Parlanote " + dash + " not signed in";
        QTest::newRow("auth failed") << MenuBarFlowState::idle() << AuthState::authFailed()
                                     << "exclamationmark.triangle"
                                     << "Parlanote " + dash + " auth failed (401)";
        QTest::newRow("signed in") << MenuBarFlowState::idle() << signedIn << "icon-idle"
                                   << "Parlanote " + dash + " ada@example.com";
        QTest::newRow("recording") << MenuBarFlowState::recording() << signedIn << "icon-recording"
                                   << "Parlanote : recording";
        QTest::newRow("processing") << MenuBarFlowState::processing() << AuthState::unknown() << "icon-processing"
                                    << "Parlanote : processing";
        QTest::newRow("error") << MenuBarFlowState::error("transcribe") << signedIn << "exclamationmark.triangle"
                               << "Parlanote : transcribe";
        QTest::newRow("accessibility") << MenuBarFlowState::accessibilityNeeded() << signedIn
                                       << "exclamationmark.triangle"
                                       << "Parlanote : Accessibility needed " + dash + " click to fix";
    }

    void looks() {
        QFETCH(MenuBarFlowState, flow);
        QFETCH(AuthState, auth);
        QFETCH(QString, icon);
        QFETCH(QString, toolTip);
        QCOMPARE(MenuBarController::lookFor(flow, auth), (Look{icon, toolTip}));
    }

    // The error look reverts to idle exactly three seconds later: still an error at 2999 ms, idle
    // at 3000 ms, with the plain "Parlanote" tip since no ping has set an account. Any new flow
    // state during the window cancels the pending revert.
    void errorFlashesForThreeSeconds() {
        Tray t;
        t.menuBar.setFlowState(MenuBarFlowState::error("paste"));
        QCOMPARE(t.menuBar.statusItem().toolTip(), QStringLiteral("Parlanote : paste"));
        t.clock.advance(2999ms);
        QCOMPARE(t.menuBar.flowState(), MenuBarFlowState::error("paste"));
        t.clock.advance(1ms);
        QCOMPARE(t.menuBar.flowState(), MenuBarFlowState::idle());
        QCOMPARE(t.menuBar.statusItem().toolTip(), QStringLiteral("Parlanote"));

        t.menuBar.setFlowState(MenuBarFlowState::error("paste"));
        t.clock.advance(1s);
        t.menuBar.setFlowState(MenuBarFlowState::recording()); // cancels the revert
        t.clock.advance(5s);
        QCOMPARE(t.menuBar.flowState(), MenuBarFlowState::recording());
    }

    // Transport failures retry after 1, 2, 4, 8, 16 and 32 seconds, then stay capped at 60. Each
    // step checks that no ping happens 1 ms early and exactly one happens on time. A success
    // stores the email and clears the pending retry. A later 503 counts as transient and restarts
    // the back-off at 1 second.
    void transientFailuresBackOffUpToAMinute() {
        Tray t;
        t.account.always(MeServiceError::transport("timed_out"));
        t.menuBar.pingNow();
        QCOMPARE(t.account.calls, 1);
        for (const int seconds : {1, 2, 4, 8, 16, 32, 60, 60}) {
            const int before = t.account.calls;
            t.clock.advance(std::chrono::seconds(seconds) - 1ms);
            QCOMPARE(t.account.calls, before);
            t.clock.advance(1ms);
            QCOMPARE(t.account.calls, before + 1);
        }
        QCOMPARE(t.menuBar.authState(), AuthState::unknown()); // a transient failure changes nothing
        QVERIFY(t.log.contains("menu", LogLevel::Error, "me_ping_transient"));

        t.account.succeed();
        t.clock.advance(60s);
        QCOMPARE(t.menuBar.authState(), AuthState::authenticated("ada@example.com"));
        QCOMPARE(t.accountStore.email(), std::optional<QString>("ada@example.com"));
        QVERIFY(!t.menuBar.isRetryPending());
        t.account.always(MeServiceError::httpError(503));
        t.menuBar.pingNow();
        const int before = t.account.calls;
        t.clock.advance(1s); // the back-off started over
        QCOMPARE(t.account.calls, before + 1);
    }

    // Conclusive failures map as follows: unauthorized gives authFailed with no log line checked;
    // a missing token and a sign-out both give missingToken, each with its own log line.
    void conclusiveFailuresAreNotRetried_data() {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<AuthState>("auth");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("401 after a refresh")
            << std::make_exception_ptr(MeServiceError::unauthorized()) << AuthState::authFailed() << QString();
        QTest::newRow("no session") << std::make_exception_ptr(AuthError::missingToken()) << AuthState::missingToken()
                                    << "auth_missing_token";
        QTest::newRow("signed out") << std::make_exception_ptr(AuthError::signedOut()) << AuthState::missingToken()
                                    << "auth_signed_out";
    }

    void conclusiveFailuresAreNotRetried() {
        QFETCH(std::exception_ptr, error);
        QFETCH(AuthState, auth);
        QFETCH(QString, logLine);
        Tray t;
        t.account.outcomes = {error};
        t.menuBar.pingNow();
        QCOMPARE(t.menuBar.authState(), auth);
        QCOMPARE(t.menuBar.statusItem().toolTip(), MenuBarController::lookFor(MenuBarFlowState::idle(), auth).toolTip);
        QVERIFY(!t.menuBar.isRetryPending());
        if (!logLine.isEmpty())
            QVERIFY(t.log.contains("menu", LogLevel::Error, logLine));
        // Ten minutes with no second call shows that no retry was scheduled at all.
        t.clock.advance(10min);
        QCOMPARE(t.account.calls, 1);
    }

    // A successful ping during a recording updates the auth state without touching the recording
    // tool tip; going idle then shows the account.
    void pingDuringARecordingKeepsTheRecordingLook() {
        Tray t;
        t.menuBar.setFlowState(MenuBarFlowState::recording());
        t.menuBar.pingNow();
        QCOMPARE(t.menuBar.authState(), AuthState::authenticated("ada@example.com"));
        QCOMPARE(t.menuBar.statusItem().toolTip(), QStringLiteral("Parlanote : recording"));
        t.menuBar.setFlowState(MenuBarFlowState::idle());
        QCOMPARE(t.menuBar.statusItem().toolTip(), "Parlanote " + dash + " ada@example.com");
    }

    // A usage change notification and a wake from sleep each ping at once, one call apiece.
    void usageAndWakePing() {
        Tray t;
        t.notifications.post(NotificationCenter::usageDidChange);
        QCOMPARE(t.account.calls, 1);
        t.workspace.wake();
        QCOMPARE(t.account.calls, 2);
    }

    // A context click only opens the menu and does not run the handler; trigger and middle clicks
    // each run it. The menu holds four actions in a fixed order.
    void onlyNonMenuClicksRunTheHandler() {
        Tray t;
        int clicks = 0;
        t.menuBar.onMenuBarClick = [&] { ++clicks; };
        t.menuBar.handleActivation(QSystemTrayIcon::Context);
        QCOMPARE(clicks, 0);
        t.menuBar.handleActivation(QSystemTrayIcon::Trigger);
        t.menuBar.handleActivation(QSystemTrayIcon::MiddleClick);
        QCOMPARE(clicks, 2);
        const QList<QAction*> actions = t.menuBar.menu().actions();
        QCOMPARE(actions.size(), 4);
        QCOMPARE(actions[0]->text(), QStringLiteral("Retry last dictation"));
        QVERIFY(!actions[0]->isVisible()); // only while the last dictation failed
        QCOMPARE(actions[1]->text(), QStringLiteral("Settings\u2026"));
        QCOMPARE(actions[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
        QVERIFY(actions[2]->isSeparator());
        QCOMPARE(actions[3]->text(), QStringLiteral("Quit Parlanote"));
        int settings = 0;
        t.menuBar.onShowSettings = [&] { ++settings; };
        actions[1]->trigger();
        QCOMPARE(settings, 1);
        int retries = 0;
        t.menuBar.onRetryLast = [&] { ++retries; };
        // The retry action becomes visible only after setRetryAvailable(true), and triggering it
        // calls onRetryLast once.
        t.menuBar.setRetryAvailable(true);
        QVERIFY(actions[0]->isVisible());
        actions[0]->trigger();
        QCOMPARE(retries, 1);
    }
};

QTEST_MAIN(MenuBarControllerTest)
#include "tst_menubarcontroller.moc"
