#include "app/AppDelegate.h"

#include "app/AccountModule.h"
#include "app/AppStores.h"
#include "app/CommandRouter.h"
#include "app/DictationModule.h"
#include "app/PlatformServices.h"
#include "app/Shell.h"
#include "core/auth/SupabaseAuthService.h"
#include "core/history/DictationHistory.h"
#include "core/hotkey/HotkeyManager.h"
#include "core/loginitem/LoginItemController.h"
#include "core/support/Logger.h"
#include "core/support/MainQueue.h"
#include "core/updates/UpdateController.h"
#include "core/vocabulary/VocabularyClient.h"
#include "platform/linux/FeedUpdater.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "platform/linux/XdgSchemeHandler.h"
#include "ui/design/FontRegistrar.h"
#include "ui/design/InterfaceLanguage.h"
#include "ui/hud/DictationOverlays.h"
#include "ui/menubar/MenuBarController.h"
#include "ui/panel/CompanionPanelController.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QStandardPaths>
#include <QSystemTrayIcon>

namespace parlanote {

namespace {
const Logger appLog(LogCategory::App);
} // namespace

// The interface's language is chosen before anything is shown.
AppDelegate::AppDelegate()
    : m_platform(std::make_unique<PlatformServices>())
    , m_stores(std::make_unique<AppStores>(m_platform->defaults, m_platform->bundle)) {
    const QString language = InterfaceLanguage::apply(m_stores->settings.interfaceLanguage());
    appLog.info(QStringLiteral("app_interface_language language=%1").arg(language));
}

AppDelegate::~AppDelegate() {
    if (m_dictation)
        m_dictation->stop();
    if (m_account)
        m_stores->vocabulary.forgetClient(&m_account->vocabularyClient());
}

// Each part is made from the ones above it; the dictation pipeline follows a pass of the event loop later.
void AppDelegate::applicationDidFinishLaunching() {
    FontRegistrar::registerBundledFonts();
    buildDesktopIntegration();
    sayWhatTheDesktopAllows();
    m_account = std::make_unique<AccountModule>(*m_platform, m_stores->settings, m_stores->account);
    // The rest needs to know whether someone is signed in: the keyring answers within milliseconds, or once
    // the user has unlocked it. The event loop runs meanwhile.
    QCoro::connect(m_account->openSessionStore(), this, [this] { finishLaunching(); });
}

void AppDelegate::finishLaunching() {
    m_stores->vocabulary.bootstrap(&m_account->vocabularyClient());
    m_dictation = std::make_unique<DictationModule>(*m_platform, *m_stores, m_account->auth());
    m_shell = std::make_unique<Shell>(*m_platform, *m_stores, *m_account, *m_dictation, *m_updates, *m_loginItem);
    m_commands = std::make_unique<CommandRouter>(*m_account, *m_dictation, *m_shell);
    connectAccount();
    connectDictation();
    if (const std::optional<QString>& aside = m_platform->defaults.setAsideFile())
        m_shell->showNotice(tr("Parlanote"),
                            tr("Your settings could not be read. Parlanote started with its defaults and "
                               "kept the old file as \u201c%1\u201d.")
                                .arg(QFileInfo(*aside).fileName()));
    m_dictation->registerShortcut();
    m_shell->tray().pingNow();
    MainQueue::post(this, [this] {
        m_shell->buildOverlays();
        m_dictation->buildPipeline(*m_shell->hud(), *m_shell->overlays());
    });
    // Without a tray (GNOME as it comes, sway without a bar) nothing else would show that Parlanote runs.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        appLog.info(QStringLiteral("app_tray_unavailable"));
        m_shell->reopen();
    }
    appLog.info(QStringLiteral("app_launched version=%1").arg(QCoreApplication::applicationVersion()));
    for (const QStringList& arguments : std::exchange(m_earlyArguments, {}))
        m_commands->dispatch(arguments);
}

// Updates, the login item and the sign-in link's scheme: what makes Parlanote part of this desktop.
void AppDelegate::buildDesktopIntegration() {
    const BundleInfo& bundle = m_platform->bundle;
    m_updates = std::make_unique<UpdateController>(bundle, [this, &bundle]() -> std::unique_ptr<Updater> {
        const QString executable = QCoreApplication::applicationFilePath();
        const QByteArray key =
            QByteArray::fromBase64(bundle.string(BundleInfo::updatePublicKey).value_or("").toLatin1());
        if (!FeedUpdater::canReplace(executable) || key.size() != 32)
            return nullptr;
        auto updater = std::make_unique<FeedUpdater>(
            FeedUpdater::Config{QUrl(bundle.string(BundleInfo::updateFeedURL).value_or(QString())),
                                QVersionNumber::fromString(bundle.string(BundleInfo::shortVersion).value_or("0")), key,
                                executable,
                                QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/updates"},
            m_platform->transport, m_platform->clock);
        // The updated program must find nobody to hand its start to: this instance is about to end.
        updater->relaunch = [self = QPointer(this), relaunch = std::move(updater->relaunch)](const QString& path) {
            if (self && self->beforeRelaunch)
                self->beforeRelaunch();
            relaunch(path);
        };
        return updater;
    });
    m_loginItem = std::make_unique<XdgAutostartLoginItem>();
    // Only an installed Parlanote starts at login: an entry pointing into a build folder would outlive it.
    if (XdgAutostartLoginItem::isInstalled(QCoreApplication::applicationFilePath()))
        LoginItemController::registerOnFirstLaunch(m_platform->defaults,
                                                   [this] { m_loginItem->registerApplication(); });
    else
        Logger(LogCategory::LoginItem).info(QStringLiteral("login_item_registration_skipped reason=build_folder"));
    (new XdgSchemeHandler(QStringLiteral("parlanote-auth"), QStringLiteral("parlanote.desktop"), this))
        ->claimIfUnclaimed();
}

void AppDelegate::sayWhatTheDesktopAllows() {
    const PermissionsManager& permissions = m_platform->permissions;
    appLog.info(QStringLiteral("app_permissions text_delivery=%1 direct_insertion=%2 microphone=%3")
                    .arg(permissions.accessibilityGranted() ? "yes" : "no",
                         permissions.directInsertionAvailable() ? "on" : "off",
                         permissions.microphoneGranted() ? "yes" : "no"));
    appLog.info(QStringLiteral("app_platform ") + m_platform->desktop.summary());
}

// What the rest does when the account changes: a dictation being sent is kept for a retry by the account
// it was made under, and what a sign-in kept without knowing its account is nobody's once it ends.
void AppDelegate::connectAccount() {
    AccountModule& account = *m_account;
    DictationModule& dictation = *m_dictation;
    Shell& shell = *m_shell;
    account.beforeSessionEnds = [&dictation] { dictation.stop(); };
    account.onSignedIn = [&dictation, &shell](bool replacing) {
        if (replacing)
            dictation.history().signInEnded();
        shell.panel().advanceFromSignIn();
        // Only a shortcut that could not be set is asked for again: on Wayland each registration is a new
        // portal session, which the desktop may ask the user about once more.
        if (dictation.hotkeys().lastError())
            dictation.registerShortcut();
        shell.tray().pingNow();
    };
    account.onSignedOut = [&dictation, &shell] {
        dictation.history().signInEnded();
        shell.showPanel();
        shell.tray().pingNow();
    };
    // Nothing of the account stays on this computer: its history, failures and their recordings.
    account.onDeleted = [&dictation] { dictation.history().clear(); };
    account.onNotice = [&shell](const QString& message) { shell.showNotice(tr("Parlanote"), message); };
}

void AppDelegate::connectDictation() {
    DictationModule& dictation = *m_dictation;
    Shell& shell = *m_shell;
    dictation.attachTray(shell.tray());
    dictation.onNotice = [&shell](const QString& title, const QString& message) { shell.showNotice(title, message); };
    dictation.onAccessibilityNeeded = [&shell] {
        shell.panel().route(CompanionPanelState::onboarding(OnboardingStep::accessibility));
        shell.panel().show();
    };
    m_stores->settings.onReregisterHotkey = [dictation = QPointer(&dictation)](int, int) {
        if (dictation)
            dictation->registerShortcut();
    };
}

QString AppDelegate::dispatch(const QStringList& arguments) {
    if (m_commands)
        return m_commands->dispatch(arguments);
    m_earlyArguments << arguments;
    return {};
}

void AppDelegate::applicationWillTerminate() {
    if (std::exchange(m_terminated, true))
        return;
    if (m_dictation)
        m_dictation->stop();
    if (m_updates)
        m_updates->applicationWillTerminate();
    if (m_account)
        m_account->finishSessionWrites();
}

} // namespace parlanote
