#pragma once

#include "core/account/MeService.h"
#include "core/menubar/MenuBarControlling.h"
#include "core/support/Clock.h"
#include "core/support/Logger.h"
#include "core/support/TaskSlot.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;

namespace parlanote {

class AccountStore;
class NotificationCenter;
class Workspace;

// The status item in the desktop's tray: its icon and tooltip show the dictation state, or while idle
// the account's connection state, which one call of the account endpoint (the ping) decides. A right
// click opens a small menu; any other click runs onMenuBarClick. Main thread.
class MenuBarController : public QObject, public MenuBarControlling {
    Q_OBJECT

public:
    class AuthState {
    public:
        enum class Kind { unknown, missingToken, authFailed, authenticated };
        static AuthState unknown() { return AuthState(Kind::unknown); }
        static AuthState missingToken() { return AuthState(Kind::missingToken); }
        static AuthState authFailed() { return AuthState(Kind::authFailed); }
        static AuthState authenticated(QString email) { return AuthState(Kind::authenticated, std::move(email)); }
        Kind kind() const { return m_kind; }
        const QString& email() const { return m_email; }
        bool operator==(const AuthState&) const = default;

    private:
        explicit AuthState(Kind kind, QString email = {})
            : m_kind(kind)
            , m_email(std::move(email)) {}
        Kind m_kind;
        QString m_email;
    };

    // What the item shows: an icon by its design name, and a tooltip.
    struct Look {
        QString icon;
        QString toolTip;
        bool operator==(const Look&) const = default;
    };

    using Fetch = std::function<QCoro::Task<MeResponse>(CancelToken)>;

    static constexpr Duration errorRevertDelay = std::chrono::seconds(3);
    static constexpr Duration maximumRetryDelay = std::chrono::seconds(60);

    MenuBarController(Fetch fetch, Clock& clock, Workspace& workspace, NotificationCenter& notifications,
                      AccountStore& account, QObject* parent = nullptr);
    ~MenuBarController() override;

    void setFlowState(const MenuBarFlowState& state) override;
    void pingNow();
    // The "Settings…" command.
    void showSettings();
    // A click on the item, as the tray reports it.
    void handleActivation(QSystemTrayIcon::ActivationReason reason);

    // Seconds to wait before the retry after the attempt-th transient failure in a row (from 0).
    static Duration retryDelay(int attempt);
    static QIcon icon(const QString& name);
    // The look of a flow state over an auth state.
    static Look lookFor(const MenuBarFlowState& flow, const AuthState& auth);
    static QString operationName(const QString& operation);

    Look look() const { return lookFor(m_flowState, m_authState); }
    const AuthState& authState() const { return m_authState; }
    const MenuBarFlowState& flowState() const { return m_flowState; }
    QSystemTrayIcon& statusItem() { return *m_statusItem; }
    QMenu& menu() { return *m_menu; }
    bool isRetryPending() const { return m_pingRetryTask.has_value(); }

    std::function<void()> onMenuBarClick;
    // Puts the companion panel on its settings page and shows it.
    std::function<void()> onShowSettings;
    std::function<void()> onQuit;
    // "Retry last dictation", shown while the last dictation failed and can be tried again.
    std::function<void()> onRetryLast;
    void setRetryAvailable(bool available);
    bool isRetryAvailable() const;

private:
    QCoro::Task<void> ping(CancelToken token);
    void pingFailed(std::exception_ptr error);
    void settle(const AuthState& state);
    void scheduleRetry();
    void refreshLook();

    Fetch m_fetch;
    Clock& m_clock;
    AccountStore& m_account;
    std::unique_ptr<QSystemTrayIcon> m_statusItem;
    std::unique_ptr<QMenu> m_menu;
    QAction* m_retryAction = nullptr;
    TaskSlot m_pingTask{LogCategory::Menu, QStringLiteral("ping")};
    Logger m_log{LogCategory::Menu};
    Subscription m_usageObserverToken;
    Subscription m_wakeObserverToken;
    AuthState m_authState = AuthState::unknown();
    std::optional<ScheduleHandle> m_pingRetryTask;
    int m_pingRetryAttempt = 0;
    MenuBarFlowState m_flowState = MenuBarFlowState::idle();
    std::optional<ScheduleHandle> m_autoRevertTask;
};

} // namespace parlanote
