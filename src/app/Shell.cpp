/*
 * Builds what the user sees and ties it to the stores, the account and the dictation. The
 * constructor makes the tray, then the panel and the context its pages read, then links the two
 * and starts following the appearance. The overlays are made later by buildOverlays. Callbacks
 * handed to the panel and overlays hold QPointers to this shell, the account or the dictation, so
 * a call after one is gone returns an empty value or does nothing. A retry from the panel closes
 * it, then waits up to a second for the focus to leave the application's windows before retrying.
 */
#include "app/Shell.h"

#include "app/AccountModule.h"
#include "app/AppStores.h"
#include "app/DictationModule.h"
#include "app/PlatformServices.h"
#include "core/account/MeService.h"
#include "core/auth/SupabaseAuthService.h"
#include "core/hotkey/HotkeyManager.h"
#include "core/panel/CompanionPanelStateRouter.h"
#include "core/support/Detached.h"
#include "platform/linux/PortalGlobalShortcuts.h"
#include "ui/hud/DesktopScreens.h"
#include "ui/hud/DictationOverlays.h"
#include "ui/hud/InfoIslandController.h"
#include "ui/hud/RecordingHUDController.h"
#include "ui/menubar/MenuBarController.h"
#include "ui/menubar/TrayPanelLink.h"
#include "ui/panel/CompanionPanelController.h"
#include "ui/panel/MicrophoneList.h"
#include "ui/panel/PanelContext.h"
#include "ui/panel/PanelStyle.h"
#include "ui/panel/pages/CompanionPanelPages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>
#include <qcoro/qcorosignal.h>

namespace parlanote {

namespace {

// A task that completes at once, so logOut still returns something to await when the account
// module is gone.
QCoro::Task<void> finishedTask() {
    co_return;
}

// How long a retry from the panel waits for the window the user was typing in to get the focus back.
constexpr auto focusReturnLimit = std::chrono::seconds(1);

} // namespace

Shell::Shell(PlatformServices& platform, AppStores& stores, AccountModule& account, DictationModule& dictation,
             UpdateController& updates, LoginItemService& loginItem)
    : m_platform(platform)
    , m_stores(stores)
    , m_account(account)
    , m_dictation(dictation)
    , m_microphones(std::make_unique<MicrophoneList>(platform.audioInput)) {
    // The tray comes first and the panel second, because linking them needs both and the
    // appearance's connections use the panel as their context.
    buildTray();
    buildPanel(updates, loginItem);
    linkTrayToPanel(*m_tray, *m_panel);
    followAppearance();
}

Shell::~Shell() = default;

void Shell::buildTray() {
    MeService& me = m_account.me();
    // The account's me service is captured by reference, so it must outlive the tray.
    m_tray = std::make_unique<MenuBarController>([&me](CancelToken token) { return me.fetch(token); }, m_platform.clock,
                                                 m_platform.workspace, m_stores.notifications, m_stores.account);
    m_tray->onQuit = [] { QCoreApplication::quit(); };
    // The tray is the connection's context, so this logging stops with the tray; only whether an
    // email is set is logged, never the email itself.
    connect(&m_stores.account, &AccountStore::emailChanged, m_tray.get(), [&account = m_stores.account] {
        Logger(LogCategory::App)
            .info(QStringLiteral("menu_account signed_in=%1")
                      .arg(account.email() ? QStringLiteral("yes") : QStringLiteral("no")));
    });
}

// The panel's pages read and change the settings, the vocabulary, the account, the login item and the
// kept dictations.
void Shell::buildPanel(UpdateController& updates, LoginItemService& loginItem) {
    // The panel's callbacks may run after this shell is gone; through this pointer they then
    // return an empty line or false.
    QPointer<Shell> self(this);
    QPointer<AccountModule> account(&m_account);
    m_panelContext = std::make_unique<PanelContext>(
        PanelContext{.settings = m_stores.settings,
                     .vocabulary = m_stores.vocabulary,
                     .account = m_stores.account,
                     .notifications = m_stores.notifications,
                     .updates = &updates,
                     .version = m_platform.bundle.string(BundleInfo::shortVersion).value_or(QString()),
                     .desktopLine = [self] { return self ? self->desktopLine() : QString(); },
                     .desktopShortcut =
                         [portal = m_platform.desktop.portal()] { return portal ? portal->boundTrigger() : QString(); },
                     .logOut = [account] { return account ? account->signOut() : finishedTask(); },
                     .deleteAccount =
                         [account] {
                             // Unlike logOut, which falls back to a finished task, a missing
                             // account module is reported to the caller as a transport error.
                             if (!account)
                                 throw MeServiceError::transport(QStringLiteral("meService unavailable"));
                             return account->deleteAccount();
                         },
                     .bundle = &m_platform.bundle,
                     .workspace = &m_platform.workspace,
                     .signInAttempts = &m_account.signInAttempts(),
                     .permissions = &m_platform.permissions,
                     .history = &m_dictation.history(),
                     .retryDictation = [self](const QString& id) { return self && self->retryFromPanel(id); },
                     .microphones = m_microphones.get(),
                     .engines = m_account.engineSettings(),
                     .recentPasteTargets =
                         [dictation = QPointer(&m_dictation)] {
                             return dictation ? dictation->recentPasteTargets() : QList<PasteTarget>();
                         }});
    // The login item is added to the context before the pages are made from it below.
    bindLoginItem(*m_panelContext, loginItem);
    m_panelRouter = std::make_unique<CompanionPanelStateRouter>(
        m_platform.permissions, m_account.auth(), true,
        [&settings = m_stores.settings] { return settings.onboardingCompleted(); });
    // The tray icon's screen and corner where the tray's place is known; else the pointer's screen, top right.
    CompanionPanelController::Placement placement{
        [self] {
            const auto icon = self ? self->trayIconGeometry() : std::nullopt;
            return DesktopScreens::visibleFrameAt(icon ? DesktopScreens::fromScreen(*icon).center()
                                                       : DesktopScreens::pointerLocation());
        },
        [self] {
            const auto icon = self ? self->trayIconGeometry() : std::nullopt;
            if (!icon)
                return PanelGeometry::Corner::topRight;
            // The corner is the icon's corner within the visible frame of the screen that holds
            // the icon's centre.
            const QRectF design = DesktopScreens::fromScreen(*icon);
            return PanelGeometry::cornerFor(design, DesktopScreens::visibleFrameAt(design.center()));
        }};
    m_panel = std::make_unique<CompanionPanelController>(*m_panelRouter, m_platform.clock,
                                                         companionPanelPages(*m_panelContext), std::move(placement));
    // Does nothing once the hotkey manager is gone.
    m_panel->setHotkeySuspended = [hotkeys = QPointer<HotkeyManager>(&m_dictation.hotkeys())](bool suspended) {
        if (hotkeys)
            hotkeys->suspended = suspended;
    };
    // Permissions are checked again on each opening, so the page it opens on reflects grants made
    // meanwhile.
    m_panel->beforeOpen = [&permissions = m_platform.permissions] {
        permissions.checkMicrophone();
        permissions.checkAccessibility();
    };
}

// "System" follows the desktop's colour scheme, which arrives after start and follows the desktop's own
// switch; recording mode changes show in the overview's hint.
void Shell::followAppearance() {
    // Applied once now, because the signals below fire only on a change.
    applyAppearance();
    QPointer<Shell> self(this);
    const auto restyle = [self] {
        if (!self)
            return;
        self->applyAppearance();
        // The panel's pages are made again so that they pick up the new style.
        self->m_panel->rebuildOverview();
        self->m_panel->rebuildDetail();
    };
    SettingsModel& settings = m_stores.settings;
    connect(&settings, &SettingsModel::appearanceChanged, m_panel.get(), restyle);
    // Assigning replaces any earlier hook; a desktop switch matters only while the setting is
    // "system".
    m_platform.workspace.onAppearanceChanged = [restyle, &settings] {
        if (settings.appearance() == Appearance::system)
            restyle();
    };
    connect(&settings, &SettingsModel::recordingModeChanged, m_panel.get(),
            [panel = m_panel.get()] { panel->rebuildOverview(); });
}

// Dark where the desktop says nothing.
void Shell::applyAppearance() {
    const Appearance appearance = m_stores.settings.appearance();
    // Light only when chosen, or under "system" when the desktop reports a light scheme; an
    // unknown answer stays dark.
    PanelStyle::setLight(appearance == Appearance::light ||
                         (appearance == Appearance::system && m_platform.workspace.prefersDarkAppearance() == false));
}

// Where the pointer cannot be known (Wayland), near the pointer becomes the bottom centre.
void Shell::buildOverlays() {
    m_hud = std::make_unique<RecordingHUDController>(
        m_platform.clock, [knowsPointer = m_platform.desktop.knowsPointer(), &settings = m_stores.settings] {
            // Read at each placement, so a changed setting applies to the next HUD; whether the
            // pointer is known is fixed when the overlays are built.
            return knowsPointer ? settings.hudPlacement() : HUDPlacement::bottomCenter;
        });
    m_infoIsland = std::make_unique<InfoIslandController>(*m_hud, m_platform.desktop.keyMonitor(), m_platform.clock);
    m_overlays = std::make_unique<DictationOverlays>(
        *m_hud, *m_infoIsland,
        DictationOverlays::Hooks{
            .showPasteHints = [&settings = m_stores.settings] { return settings.showPasteHints(); },
            .cancelDictation =
                [dictation = QPointer(&m_dictation)] {
                    // Stopping keeps what was said, so the cancelled dictation can be retried.
                    if (dictation)
                        dictation->stop();
                },
            .showLiveWords = [&settings = m_stores.settings] { return settings.showLiveWords(); }});
}

void Shell::reopen() {
    m_tray->pingNow();
    m_panel->open();
}

void Shell::showPanel() {
    // Routed first, so the page shown is the router's choice at this moment.
    m_panel->route(m_panelRouter->decide());
    m_panel->show();
}

void Shell::showNotice(const QString& title, const QString& message) {
    m_tray->statusItem().showMessage(title, message);
}

// The text goes where the user was typing: the panel gives the focus back first.
bool Shell::retryFromPanel(const QString& id) {
    // Refused while a dictation is under way; the panel gets false.
    if (!m_dictation.isIdle())
        return false;
    m_panel->close();
    // The panel hears true once the wait has started, not once the retry has succeeded.
    startDetached(retryOnceTheFocusLeft(id), LogCategory::App, QStringLiteral("retry_from_panel"));
    return true;
}

// The id is taken by value, since the coroutine outlives the caller's reference.
QCoro::Task<void> Shell::retryOnceTheFocusLeft(QString id) {
    QPointer<DictationModule> dictation(&m_dictation);
    const auto deadline = std::chrono::steady_clock::now() + focusReturnLimit;
    // Waits while any of the application's windows holds the focus, for at most a second in all;
    // started 400 ms after the deadline was set, the next wait is at most 600 ms. Past the
    // deadline it retries anyway.
    while (QGuiApplication::focusWindow() && std::chrono::steady_clock::now() < deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The truncated remainder can be zero or less, so the wait is never shorter than one
        // millisecond.
        co_await qCoro(qGuiApp, &QGuiApplication::focusWindowChanged, std::max(left, std::chrono::milliseconds(1)));
    }
    if (dictation)
        dictation->retry(id);
}

// Qt knows where a StatusNotifierItem host shows the icon only sometimes, and under XEmbed not at all; the X
// server knows where the embedded icon window is.
std::optional<QRect> Shell::trayIconGeometry() const {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Qt's own tray icon widget is found by its class name; the X server gives its window's
        // place on the root window.
        if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0 && widget->isVisible()) {
            if (const auto geometry = m_platform.display.rootGeometry(widget->winId()))
                return geometry;
        }
    }
    const QRect reported = m_tray->statusItem().geometry();
    // A reported rectangle at the origin is taken as unknown.
    if (reported.isValid() && !reported.topLeft().isNull())
        return reported;
    return std::nullopt;
}

QString Shell::desktopLine() const {
    if (!m_platform.isWayland())
        return tr("Desktop  X11");
    const QString bindCommand = tr("bind \u201cparlanote --toggle\u201d in your desktop's settings");
    const PortalGlobalShortcuts* portal = m_platform.desktop.portal();
    if (!portal)
        return tr("Desktop  Wayland, shortcut: %1").arg(bindCommand);
    // A shortcut the desktop bound wins; otherwise a portal failure is shown with how to bind one;
    // otherwise the portal is still the way.
    if (!portal->boundTrigger().isEmpty())
        return tr("Desktop  Wayland, shortcut %1 (set by the desktop)").arg(portal->boundTrigger());
    if (!portal->failure().isEmpty())
        return tr("Desktop  Wayland, no shortcut (%1): %2").arg(portal->failure(), bindCommand);
    return tr("Desktop  Wayland, shortcut through the desktop portal");
}

} // namespace parlanote
