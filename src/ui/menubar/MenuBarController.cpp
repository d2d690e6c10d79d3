/*
 * Runs the tray status item, whose icon and tooltip come from lookFor over the dictation flow
 * state and the account state; refreshLook applies them after each change to either. The account
 * state is decided by the ping coroutine, which calls the injected fetch. A success or a
 * conclusive sign-in failure settles the state and resets the back-off. Any other failure
 * schedules another ping after a doubling delay capped at a minute. Usage-change notifications and
 * waking from sleep each start a new ping, and an error flow state reverts to idle on its own
 * after errorRevertDelay.
 */
#include "ui/menubar/MenuBarController.h"

#include "core/account/AccountStore.h"
#include "core/auth/AuthError.h"
#include "core/support/CancellationError.h"
#include "core/support/NotificationCenter.h"
#include "core/system/Workspace.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <cmath>

namespace parlanote {

namespace {

const QString warningIcon = QStringLiteral("exclamationmark.triangle");

} // namespace

// The design's icon names, drawn by our own monochrome glyphs; an installed icon theme may draw them as
// "parlanote-idle", "parlanote-mic" and so on.
QIcon MenuBarController::icon(const QString& name) {
    // Maps each design name to its file stem under :/icons/tray; only mic.slash and the warning
    // triangle differ from their file.
    static const QHash<QString, QString> files{{QStringLiteral("icon-idle"), QStringLiteral("icon-idle")},
                                               {QStringLiteral("icon-recording"), QStringLiteral("icon-recording")},
                                               {QStringLiteral("icon-processing"), QStringLiteral("icon-processing")},
                                               {QStringLiteral("mic"), QStringLiteral("mic")},
                                               {QStringLiteral("mic.slash"), QStringLiteral("mic-slash")},
                                               {QStringLiteral("exclamationmark.triangle"), QStringLiteral("warning")}};
    // An unknown name falls back to the mic glyph rather than to an empty icon.
    const QString file = files.value(name, QStringLiteral("mic"));
    QString themeName = file;
    // The theme name drops the icon- prefix, so icon-idle is looked up as parlanote-idle and
    // mic.slash as parlanote-mic-slash; the bundled SVG is used when the theme has no such icon.
    themeName.remove(QStringLiteral("icon-"));
    return QIcon::fromTheme(QStringLiteral("parlanote-") + themeName,
                            QIcon(QStringLiteral(":/icons/tray/%1.svg").arg(file)));
}

MenuBarController::MenuBarController(Fetch fetch, Clock& clock, Workspace& workspace, NotificationCenter& notifications,
                                     AccountStore& account, QObject* parent)
    : QObject(parent)
    , m_fetch(std::move(fetch))
    , m_clock(clock)
    , m_account(account)
    , m_statusItem(std::make_unique<QSystemTrayIcon>())
    , m_menu(std::make_unique<QMenu>()) {
    // Kept as a member so setRetryAvailable can show and hide it; the callback is checked at click
    // time, so it may be set after construction.
    m_retryAction = m_menu->addAction(tr("Retry last dictation"), this, [this] {
        if (onRetryLast)
            onRetryLast();
    });
    // Hidden until a failed dictation can be tried again.
    m_retryAction->setVisible(false);
    QAction* settings = m_menu->addAction(tr("Settings\u2026"), this, [this] { showSettings(); });
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    m_menu->addSeparator();
    QAction* quit = m_menu->addAction(tr("Quit Parlanote"), this, [this] {
        if (onQuit)
            onQuit();
        else
            QCoreApplication::quit();
    });
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The tray pops the menu up on a right click by itself; other clicks come through activated().
    m_statusItem->setContextMenu(m_menu.get());
    connect(m_statusItem.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { handleActivation(reason); });
    // Draws the starting look, unknown auth over an idle flow (the plain mic and "Parlanote"),
    // before the item becomes visible.
    refreshLook();
    m_statusItem->show();

    // The observer callbacks hold a QPointer rather than this, so a notification that arrives
    // after destruction starts no ping.
    QPointer<MenuBarController> self(this);
    const auto pingIfAlive = [self] {
        if (self)
            self->pingNow();
    };
    // A usage change and a wake from sleep each ask the account endpoint again; the returned
    // tokens are kept in members for the controller's lifetime.
    m_usageObserverToken = notifications.addObserver(NotificationCenter::usageDidChange, pingIfAlive);
    m_wakeObserverToken = workspace.observeWake(pingIfAlive);
}

void MenuBarController::setRetryAvailable(bool available) {
    m_retryAction->setVisible(available);
}

bool MenuBarController::isRetryAvailable() const {
    return m_retryAction->isVisible();
}

MenuBarController::~MenuBarController() {
    // Cancels a running ping; ping() also checks its own QPointer after the await before it
    // touches any member.
    m_pingTask.cancel();
}

void MenuBarController::setFlowState(const MenuBarFlowState& state) {
    // Clears any revert scheduled for an earlier error state before the new state takes over.
    m_autoRevertTask.reset();
    m_flowState = state;
    refreshLook();
    if (state.kind() == MenuBarFlowState::Kind::error) {
        // Only an error reverts on its own: after errorRevertDelay (3 s) the flow goes back to
        // idle, which shows the account state again.
        m_autoRevertTask = m_clock.schedule(errorRevertDelay, [this] {
            m_flowState = MenuBarFlowState::idle();
            refreshLook();
        });
    }
}

// The step that failed, as the tooltip names it: the flow's own word, in the interface's language.
QString MenuBarController::operationName(const QString& operation) {
    // QT_TR_NOOP only marks these words for translation; tr() below translates the matched one at
    // run time.
    static const char* const names[] = {QT_TR_NOOP("record_start"), QT_TR_NOOP("audio_missing"),
                                        QT_TR_NOOP("transcribe"), QT_TR_NOOP("process"), QT_TR_NOOP("paste")};
    for (const char* name : names)
        if (operation == QLatin1String(name))
            return tr(name);
    // A step outside the list is shown in its own words, untranslated.
    return operation;
}

MenuBarController::Look MenuBarController::lookFor(const MenuBarFlowState& flow, const AuthState& auth) {
    using Flow = MenuBarFlowState::Kind;
    using Auth = AuthState::Kind;
    // Any flow state other than idle wins over the account state; only idle falls through to the
    // auth switch.
    switch (flow.kind()) {
    case Flow::recording:
        return {QStringLiteral("icon-recording"), tr("Parlanote : recording")};
    case Flow::processing:
        return {QStringLiteral("icon-processing"), tr("Parlanote : processing")};
    case Flow::error:
        // The error tooltip names the failed step; a failed paste, for example, shows the
        // translated word for paste after the colon.
        return {warningIcon, tr("Parlanote : %1").arg(operationName(flow.operation()))};
    case Flow::accessibilityNeeded:
        return {warningIcon, tr("Parlanote : Accessibility needed \u2014 click to fix")};
    case Flow::idle:
        break;
    }
    switch (auth.kind()) {
    case Auth::unknown:
        return {QStringLiteral("mic"), tr("Parlanote")};
    case Auth::missingToken:
        return {QStringLiteral("mic.slash"), tr("Parlanote \u2014 not signed in")};
    case Auth::authFailed:
        return {warningIcon, tr("Parlanote \u2014 auth failed (401)")};
    case Auth::authenticated:
        // Signed in, the item shows the idle glyph and the account's email in the tooltip.
        return {QStringLiteral("icon-idle"), tr("Parlanote \u2014 %1").arg(auth.email())};
    }
    // Each Kind returns above; this only tells the compiler that the switch covers every case.
    Q_UNREACHABLE();
}

void MenuBarController::refreshLook() {
    const Look current = look();
    m_statusItem->setIcon(icon(current.icon));
    m_statusItem->setToolTip(current.toolTip);
}

void MenuBarController::pingNow() {
    // A fresh ping makes any scheduled retry moot, so it is dropped before the new fetch starts.
    m_pingRetryTask.reset();
    m_pingTask.start([this](CancelToken token) { return ping(token); });
}

QCoro::Task<void> MenuBarController::ping(CancelToken token) {
    // The guard is taken before the await because the controller may be destroyed while the fetch
    // is suspended.
    QPointer<MenuBarController> self(this);
    std::exception_ptr failure;
    MeResponse me;
    // Any exception from the fetch is captured here and handled only after the guard check, since
    // pingFailed touches members.
    try {
        me = co_await m_fetch(token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        pingFailed(failure);
        co_return;
    }
    // Success stores the email in the account store as well as in the shown state.
    m_account.setEmail(me.email);
    settle(AuthState::authenticated(me.email));
}

// The first matching rule decides; only a transient failure is retried.
void MenuBarController::pingFailed(std::exception_ptr error) {
    // Rethrowing sorts the failure by type; a cancellation lands in an empty clause, so it neither
    // changes the state nor schedules a retry.
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
    } catch (const AuthError& authError) {
        // Signed out and missing token both end as not signed in, with no retry; any other auth
        // error counts as transient.
        if (authError.kind() == AuthError::Kind::signedOut || authError.kind() == AuthError::Kind::missingToken) {
            m_log.error(authError.kind() == AuthError::Kind::signedOut ? QStringLiteral("auth_signed_out")
                                                                       : QStringLiteral("auth_missing_token"));
            settle(AuthState::missingToken());
            return;
        }
        m_log.error(QStringLiteral("me_ping_transient"));
        scheduleRetry();
    } catch (const MeServiceError& serviceError) {
        // An unauthorized answer from the service settles as auth failed; other service errors are
        // retried.
        if (serviceError.kind() == MeServiceError::Kind::unauthorized) {
            settle(AuthState::authFailed());
            return;
        }
        m_log.error(QStringLiteral("me_ping_transient"));
        scheduleRetry();
    } catch (...) {
        // Any other exception type counts as transient.
        m_log.error(QStringLiteral("me_ping_transient"));
        scheduleRetry();
    }
}

// A conclusive answer: shown, and the back-off starts over.
void MenuBarController::settle(const AuthState& state) {
    m_authState = state;
    refreshLook();
    // Drops the pending retry and restarts the count, so the next transient failure waits 1 s
    // again.
    m_pingRetryTask.reset();
    m_pingRetryAttempt = 0;
}

Duration MenuBarController::retryDelay(int attempt) {
    // Attempts 0, 1 and 2 wait 1, 2 and 4 s; the exponent stops at 6, so attempt 6 and later
    // compute 64 s, which the cap cuts to maximumRetryDelay, 60 s. Capping the exponent also keeps
    // a large attempt count from overflowing the qint64 conversion.
    const auto delay = std::chrono::seconds(qint64(std::pow(2.0, std::min(attempt, 6))));
    return std::min<Duration>(delay, maximumRetryDelay);
}

void MenuBarController::scheduleRetry() {
    m_pingRetryTask.reset();
    // The counter is read before it is incremented, so the first retry in a run uses attempt 0.
    const int attempt = m_pingRetryAttempt++;
    m_pingRetryTask = m_clock.schedule(retryDelay(attempt), [this] { pingNow(); });
}

void MenuBarController::showSettings() {
    if (onShowSettings)
        onShowSettings();
}

void MenuBarController::handleActivation(QSystemTrayIcon::ActivationReason reason) {
    // Context is the right click, which the tray already answers with the menu; every other
    // reason, such as a single, double or middle click, runs onMenuBarClick.
    if (reason == QSystemTrayIcon::Context)
        return; // the menu
    if (onMenuBarClick)
        onMenuBarClick();
}

} // namespace parlanote
