#include "app/AppDelegate.h"

#include "core/account/AccountStore.h"
#include "core/account/MeService.h"
#include "core/audio/AudioRecorder.h"
#include "core/auth/AuthError.h"
#include "core/auth/AuthURLHandler.h"
#include "core/auth/SessionKeychain.h"
#include "core/auth/SignInAttempts.h"
#include "core/auth/SignInCallbackGate.h"
#include "core/auth/SupabaseAuthService.h"
#include "core/cloud/CloudProcessingService.h"
#include "core/cloud/CloudTranscriptionService.h"
#include "core/cloud/StreamingTranscriptionService.h"
#include "core/flow/DictationRequests.h"
#include "core/history/DictationHistory.h"
#include "core/hotkey/HotkeyManager.h"
#include "core/loginitem/LoginItemController.h"
#include "core/paste/PasteController.h"
#include "core/paste/PermissionsManager.h"
#include "core/settings/SettingsModel.h"
#include "core/support/Detached.h"
#include "core/support/Logger.h"
#include "core/support/MainQueue.h"
#include "core/support/SystemClock.h"
#include "core/updates/UpdateController.h"
#include "core/vocabulary/VocabularyClient.h"
#include "core/vocabulary/VocabularyStore.h"
#include "platform/linux/AtspiAccessibilityService.h"
#include "platform/linux/CompiledBundleInfo.h"
#include "platform/linux/DesktopSession.h"
#include "platform/linux/DesktopWorkspace.h"
#include "platform/linux/FeedUpdater.h"
#include "platform/linux/FfmpegAudio.h"
#include "platform/linux/PortalGlobalShortcuts.h"
#include "platform/linux/PulseAudioInput.h"
#include "platform/linux/QtHttpTransport.h"
#include "platform/linux/SettingsUserDefaults.h"
#include "platform/linux/X11Display.h"
#include "platform/linux/XdgAppPaths.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "platform/linux/XdgSchemeHandler.h"
#include "ui/design/FontRegistrar.h"
#include "ui/hud/DesktopScreens.h"
#include "ui/hud/DictationOverlays.h"
#include "ui/hud/InfoIslandController.h"
#include "ui/hud/RecordingHUDController.h"
#include "ui/menubar/MenuBarController.h"
#include "ui/panel/CompanionPanelController.h"
#include "ui/panel/MicrophoneList.h"
#include "ui/panel/PanelContext.h"
#include "ui/panel/PanelStyle.h"
#include "ui/panel/pages/CompanionPanelPages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <qcoro/qcorosignal.h>

namespace parlanote {

namespace {

QPointer<AppDelegate>& sharedDelegate() {
    static QPointer<AppDelegate> delegate;
    return delegate;
}

const Logger appLog(LogCategory::App);

QCoro::Task<void> finishedTask() {
    co_return;
}
constexpr int escapeKeyCode = 53;

} // namespace

AppDelegate::AppDelegate()
    : m_clock(std::make_unique<SystemClock>())
    , m_defaults(std::make_unique<SettingsUserDefaults>())
    , m_bundle(std::make_unique<CompiledBundleInfo>())
    , m_paths(std::make_unique<XdgAppPaths>())
    , m_workspace(std::make_unique<DesktopWorkspace>())
    , m_transport(std::make_unique<QtHttpTransport>(*m_clock))
    , m_display(std::make_unique<X11Display>())
    , m_desktop(std::make_unique<DesktopSession>(DesktopSession::detect(QGuiApplication::platformName()), *m_display,
                                                 m_paths->applicationDataDirectory()))
    , m_accessibility(std::make_unique<AtspiAccessibilityService>())
    , m_audioInput(std::make_unique<PulseAudioInput>())
    , m_microphone(std::make_unique<PulseMicrophoneAuthorizer>(*m_audioInput))
    , m_audioFactory(std::make_unique<FfmpegAudioFactory>())
    , m_hotkeyManager(std::make_unique<HotkeyManager>(m_desktop->registrar(), m_desktop->keyMonitor())) {}

// Nothing is torn down beyond what the owners do themselves; the dictation task was cancelled at
// termination.
AppDelegate::~AppDelegate() {
    if (m_coordinator)
        m_coordinator->dictationTask().cancel();
    if (m_vocabularyClient)
        VocabularyStore::shared().forgetClient(m_vocabularyClient.get());
}

AppDelegate* AppDelegate::shared() {
    return sharedDelegate();
}

void AppDelegate::applicationDidFinishLaunching() {
    FontRegistrar::registerBundledFonts();
    sharedDelegate() = this;
    SettingsModel::createShared(*m_defaults, *m_bundle);
    SettingsModel::shared().onReregisterHotkey = [self = QPointer(this)](int, int) {
        if (self)
            self->reregisterHotkey();
    };
    m_updates = std::make_unique<UpdateController>(*m_bundle, [this]() -> std::unique_ptr<Updater> {
        const QString executable = QCoreApplication::applicationFilePath();
        const QByteArray key =
            QByteArray::fromBase64(m_bundle->string(BundleInfo::updatePublicKey).value_or("").toLatin1());
        if (!FeedUpdater::canReplace(executable) || key.size() != 32)
            return nullptr;
        auto updater = std::make_unique<FeedUpdater>(
            FeedUpdater::Config{QUrl(m_bundle->string(BundleInfo::updateFeedURL).value_or(QString())),
                                QVersionNumber::fromString(m_bundle->string(BundleInfo::shortVersion).value_or("0")),
                                key, executable,
                                QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/updates"},
            *m_transport, *m_clock);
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
        LoginItemController::registerOnFirstLaunch(*m_defaults, [this] { m_loginItem->registerApplication(); });
    else
        Logger(LogCategory::LoginItem).info(QStringLiteral("login_item_registration_skipped reason=build_folder"));
    (new XdgSchemeHandler(QStringLiteral("parlanote-auth"), QStringLiteral("parlanote.desktop"), this))
        ->claimIfUnclaimed();
    // 5–6. No dock icon and no application menu on this desktop. 8 and 12–14: the account service is
    // made here; the menu bar, companion panel and status item come with the interface.
    m_permissions = std::make_unique<PermissionsManager>(*m_accessibility, m_desktop->keys(), *m_microphone,
                                                         *m_workspace, *m_clock);
    PermissionsManager::setShared(m_permissions.get());
    appLog.info(QStringLiteral("app_permissions text_delivery=%1 direct_insertion=%2 microphone=%3")
                    .arg(m_permissions->accessibilityGranted() ? "yes" : "no",
                         m_permissions->directInsertionAvailable() ? "on" : "off",
                         m_permissions->microphoneGranted() ? "yes" : "no"));
    appLog.info(QStringLiteral("app_platform ") + m_desktop->summary());

    m_sessionStore = std::make_unique<SessionKeychain>(m_paths->applicationDataDirectory());
    m_authService = SupabaseAuthService::fromBundle(*m_bundle, *m_sessionStore, *m_transport, *m_clock);
    const auto urlProvider = [] { return SettingsModel::shared().effectiveAPIBaseURL(); };
    m_meService = std::make_unique<MeService>(urlProvider, *m_authService, *m_transport);
    m_vocabularyClient = std::make_unique<VocabularyClient>(urlProvider, *m_authService, *m_transport);
    buildSignInGate();
    VocabularyStore::createShared(*m_defaults);
    VocabularyStore::shared().bootstrap(m_vocabularyClient.get());
    buildMenuBar();
    watchPortalShortcut();
    if (const std::optional<QString>& aside = m_defaults->setAsideFile())
        m_menuBar->statusItem().showMessage(
            QStringLiteral("Parlanote"),
            QStringLiteral("Your settings could not be read. Parlanote started with its defaults and kept the old "
                           "file as \u201c%1\u201d.")
                .arg(QFileInfo(*aside).fileName()));
    buildHistory();
    buildMicrophoneChoice();
    buildCompanionPanel();
    const QUrl baseURL = SettingsModel::shared().effectiveAPIBaseURL();
    m_transcription = std::make_unique<CloudTranscriptionService>(baseURL, *m_authService, *m_transport, *m_clock);
    m_streaming =
        std::make_unique<StreamingTranscriptionService>(baseURL, *m_authService, *m_transport, *m_transcription);
    m_streaming->enabled = [] { return SettingsModel::shared().recogniseWhileSpeaking(); };
    m_processing = std::make_unique<CloudProcessingService>(baseURL, *m_authService, *m_transport);

    m_hotkeyManager->onToggleRequest = [self = QPointer(this)] {
        if (self && self->m_coordinator)
            self->m_coordinator->handleToggleRequest();
    };
    m_hotkeyManager->onReleaseRequest = [self = QPointer(this)] {
        if (self && self->m_coordinator)
            self->m_coordinator->handleReleaseRequest();
    };
    reregisterHotkey();
    m_menuBar->pingNow();
    deleteLeftoverRecordings();
    MainQueue::post(this, [this] { buildDictationPipeline(); });
    // Without a tray (GNOME as it comes, sway without a bar) nothing else would show that Parlanote runs.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        appLog.info(QStringLiteral("app_tray_unavailable"));
        reopen();
    }
    appLog.info(QStringLiteral("app_launched version=%1").arg(QCoreApplication::applicationVersion()));
}

// The launch task: the pipeline exists only once this ran; a press before that does nothing.
void AppDelegate::buildDictationPipeline() {
    m_recorder = std::make_unique<AudioRecorder>(*m_audioInput, *m_audioFactory, *m_microphone, *m_paths);
    // Where the pointer cannot be known (Wayland), near the pointer becomes the bottom centre.
    m_hud = std::make_unique<RecordingHUDController>(*m_clock, [knowsPointer = m_desktop->knowsPointer()] {
        return knowsPointer ? SettingsModel::shared().hudPlacement() : HUDPlacement::bottomCenter;
    });
    m_infoIsland = std::make_unique<InfoIslandController>(*m_hud, m_desktop->keyMonitor(), *m_clock);
    m_pasteController =
        std::make_unique<PasteController>(*m_permissions, *m_accessibility, m_desktop->pasteboard(), m_desktop->keys(),
                                          *m_workspace, *m_clock, QCoreApplication::applicationPid());
    m_pasteController->spaceAfterSentences = [] { return SettingsModel::shared().spaceAfterSentences(); };
    AudioRecorder* recorder = m_recorder.get();
    StreamingTranscriptionService* transcription = m_streaming.get();
    // What a transcription asks for, from the settings of now.
    const auto transcriptionRequest = [recorder](QString requestKey) {
        const SettingsModel& settings = SettingsModel::shared();
        return DictationRequests::transcription(
            settings.outputMode(),
            {settings.transcribeInputLanguage(), settings.cleanupInputLanguage(), settings.translateInputLanguage()},
            VocabularyStore::shared().snapshot(), recorder->lastRecordingAudioRmsBucket(), requestKey);
    };
    // The recording goes to the recogniser while it is made.
    m_recorder->onConvertedAudio = [transcription](std::vector<float> block) { transcription->append(block); };
    m_streamStarter = [transcription, transcriptionRequest] {
        transcription->begin(transcriptionRequest(RecordingFlowCoordinator::newRequestKey()));
    };
    CloudProcessingService* processing = m_processing.get();
    m_coordinator = std::make_unique<RecordingFlowCoordinator>(RecordingFlowCoordinator::Collaborators{
        .audioRecorder = *m_recorder,
        .pasteController = *m_pasteController,
        .transcribe =
            [transcription, transcriptionRequest](QString audioPath, QString requestKey, CancelToken token) {
                return transcription->transcribe(audioPath, transcriptionRequest(requestKey), token);
            },
        .process =
            [processing](QString text, ProcessingRequest::Mode mode, std::optional<QString> source,
                         std::optional<QString> target, CancelToken token) {
                const ProcessingRequest request = DictationRequests::processing(
                    text, mode, source, target, VocabularyStore::shared().snapshot(), SettingsModel::shared().tone());
                return processing->process(request, token);
            },
        .outputModeProvider =
            [] {
                const SettingsModel& settings = SettingsModel::shared();
                const auto source = settings.translateInputLanguage();
                return RecordingFlowCoordinator::OutputModeChoice{
                    settings.outputMode(), source ? std::optional(rawValue(*source)) : std::nullopt,
                    rawValue(settings.translateOutputLanguage())};
            },
        .menuBarProvider = [menuBar = QPointer<MenuBarController>(m_menuBar.get())]() -> MenuBarControlling* {
            return menuBar.data();
        },
        .recordingModeProvider = [] { return SettingsModel::shared().recordingMode(); },
        .hud = m_hud.get(),
        .forcePing =
            [menuBar = QPointer<MenuBarController>(m_menuBar.get())] {
                if (menuBar)
                    menuBar->pingNow();
            },
        .clock = *m_clock,
        .journal = m_history.get()});
    connectCoordinatorCallbacks();
    QPointer<RecordingFlowCoordinator> coordinator(m_coordinator.get());
    m_transcription->onRetry = [coordinator] {
        MainQueue::post([coordinator] {
            if (coordinator)
                coordinator->showReconnecting();
        });
    };
    appLog.info(QStringLiteral("app_ready"));
}

// The interface follows the dictation: the HUD the phases and levels, the island the notices.
void AppDelegate::connectCoordinatorCallbacks() {
    QPointer<AppDelegate> self(this);
    m_overlays = std::make_unique<DictationOverlays>(
        *m_hud, *m_infoIsland,
        DictationOverlays::Hooks{[] { return SettingsModel::shared().showPasteHints(); },
                                 [self] {
                                     if (self)
                                         self->m_coordinator->dictationTask().cancel();
                                 }});
    DictationOverlays* overlays = m_overlays.get();
    m_coordinator->onPhaseChange = [self, overlays](RecordingFlowCoordinator::Phase phase) {
        appLog.info(QStringLiteral("flow_phase phase=%1").arg(int(phase)));
        if (!self)
            return;
        self->updateEscMonitor(phase == RecordingFlowCoordinator::Phase::recording);
        // Recognition starts with the recording; a stream nobody finished (Escape, silence) is discarded.
        if (phase == RecordingFlowCoordinator::Phase::recording)
            self->m_streamStarter();
        else if (phase == RecordingFlowCoordinator::Phase::idle)
            self->m_streaming->discard();
        self->measureStalls(phase);
        overlays->phaseChanged(phase);
    };
    m_coordinator->onSessionSignedOut = [self, overlays] {
        AccountStore::shared().setEmail(std::nullopt);
        if (self)
            overlays->sessionSignedOut();
    };
    m_coordinator->onAccessibilityNeeded = [self] {
        if (!self)
            return;
        // On Wayland no permission lets keys through: only switching on direct insertion can help, and
        // with it on, the clipboard notice has said all there is.
        if (self->m_desktop->session() == DesktopSession::Session::wayland &&
            self->m_permissions->directInsertionAvailable())
            return;
        self->m_panel->route(CompanionPanelState::onboarding(OnboardingStep::accessibility));
        self->m_panel->show();
    };
    m_coordinator->onSpeechActivityChanged = [self, overlays](bool active) {
        if (self)
            overlays->speechActivityChanged(active);
    };
    m_coordinator->onAudioLevelChanged = [self, overlays](float level) {
        if (self)
            overlays->audioLevelChanged(level);
    };
    m_coordinator->onPasteUnconfirmed = [self, overlays] {
        if (self)
            overlays->pasteUnconfirmed();
    };
    m_coordinator->onShowReconnecting = [self, overlays] {
        if (self)
            overlays->showReconnecting();
    };
    m_coordinator->onHideReconnecting = [self, overlays] {
        if (self)
            overlays->hideReconnecting();
    };
}

// How long the main thread was held during each dictation, for the log: nothing the user does should
// have to wait for it.
void AppDelegate::measureStalls(RecordingFlowCoordinator::Phase phase) {
    if (phase != RecordingFlowCoordinator::Phase::idle) {
        if (!m_stallMeter.isRunning())
            m_stallMeter.start();
        return;
    }
    if (m_stallMeter.isRunning())
        appLog.info(QStringLiteral("flow_main_thread_longest_stall ms=%1").arg(qint64(m_stallMeter.stop().count())));
}

void AppDelegate::applicationWillTerminate() {
    if (std::exchange(m_terminated, true))
        return;
    if (m_coordinator)
        m_coordinator->dictationTask().cancel();
    if (m_updates)
        m_updates->applicationWillTerminate();
}

void AppDelegate::reregisterHotkey() {
    const SettingsModel& settings = SettingsModel::shared();
    m_hotkeyManager->releaseEndsDictation = settings.recordingMode() == RecordingMode::hold;
    m_hotkeyManager->registerShortcut(settings.activeHotkeyKeyCode(), settings.activeHotkeyModifiers());
    const auto& error = m_hotkeyManager->lastError();
    if (!error)
        return;
    appLog.error(QStringLiteral("hotkey_register_failed detail=%1").arg(error->description()));
    if (m_desktop->session() != DesktopSession::Session::wayland)
        return;
    if (settings.activeHotkeyKeyCode() == -1)
        explainWaylandShortcut(QStringLiteral("a modifier held alone cannot be a shortcut on Wayland"));
    else if (!m_desktop->portal() && !settings.onboardingCompleted()) // said once, while the user is new
        explainWaylandShortcut(QStringLiteral("this desktop offers no shortcuts to applications"));
}

// Where the desktop gives no shortcut, the control commands are the shortcut: say how to bind them.
void AppDelegate::explainWaylandShortcut(const QString& reason) {
    m_menuBar->statusItem().showMessage(
        QStringLiteral("Parlanote has no shortcut"),
        QStringLiteral("Parlanote could not set its shortcut: %1. Bind \u201cparlanote --toggle\u201d to a key in "
                       "your desktop's keyboard settings (in sway: bindsym Alt+space exec parlanote --toggle).")
            .arg(reason));
}

void AppDelegate::watchPortalShortcut() {
    PortalGlobalShortcuts* portal = m_desktop->portal();
    if (!portal)
        return;
    QPointer<AppDelegate> self(this);
    // Said while the user is new; afterwards the settings page's About line says it without a notice at
    // every login.
    portal->onFailed = [self](const QString& reason) {
        if (self && !SettingsModel::shared().onboardingCompleted())
            self->explainWaylandShortcut(reason);
    };
}

QString AppDelegate::desktopLine() const {
    if (m_desktop->session() == DesktopSession::Session::x11)
        return QStringLiteral("Desktop  X11");
    const QString bindCommand = QStringLiteral("bind \u201cparlanote --toggle\u201d in your desktop's settings");
    const PortalGlobalShortcuts* portal = m_desktop->portal();
    if (!portal)
        return QStringLiteral("Desktop  Wayland, shortcut: ") + bindCommand;
    if (!portal->boundTrigger().isEmpty())
        return QStringLiteral("Desktop  Wayland, shortcut %1 (set by the desktop)").arg(portal->boundTrigger());
    if (!portal->failure().isEmpty())
        return QStringLiteral("Desktop  Wayland, no shortcut (%1): ").arg(portal->failure()) + bindCommand;
    return QStringLiteral("Desktop  Wayland, shortcut through the desktop portal");
}

void AppDelegate::updateEscMonitor(bool isRecording) {
    if (isRecording && !m_escMonitor) {
        QPointer<AppDelegate> self(this);
        m_escMonitor = m_desktop->keyMonitor().install(KeyEventMonitor::keyDownMask, [self](const KeyEvent& event) {
            if (event.keyCode != escapeKeyCode)
                return;
            MainQueue::post([self] {
                if (self && self->m_coordinator)
                    self->m_coordinator->cancelRecording();
            });
        });
    } else if (!isRecording && m_escMonitor) {
        m_desktop->keyMonitor().remove(*std::exchange(m_escMonitor, std::nullopt));
    }
}

// Failed dictations are kept for a retry; the tray offers the last one.
void AppDelegate::buildHistory() {
    m_history = std::make_unique<DictationHistory>(
        m_paths->recordingsDirectory(), m_paths->applicationDataDirectory() + QStringLiteral("/history.json"), *m_clock,
        [] { return SettingsModel::shared().keepHistory(); });
    m_history->load();
    DictationHistory* history = m_history.get();
    connect(&SettingsModel::shared(), &SettingsModel::keepHistoryChanged, history,
            [history] { history->keepHistoryChanged(); });
    const auto offerRetry = [history, menuBar = QPointer<MenuBarController>(m_menuBar.get())] {
        if (menuBar)
            menuBar->setRetryAvailable(history->lastFailure().has_value());
    };
    connect(history, &DictationHistory::changed, this, offerRetry);
    // A failure is retried only under the account it was made under.
    const auto accountKnown = [history] {
        if (const std::optional<QString>& email = AccountStore::shared().email())
            history->accountKnown(*email);
    };
    connect(&AccountStore::shared(), &AccountStore::emailChanged, history, accountKnown);
    accountKnown();
    offerRetry();
    m_menuBar->onRetryLast = [self = QPointer(this)] {
        if (self)
            self->retryLastDictation();
    };
}

// The chosen microphone is used from the next recording; one that is gone falls back to the default, and
// the user hears of it once.
void AppDelegate::buildMicrophoneChoice() {
    m_microphones = std::make_unique<MicrophoneList>(*m_audioInput);
    const auto apply = [input = m_audioInput.get()] {
        input->setPreferredSource(SettingsModel::shared().microphoneSource());
    };
    apply();
    connect(&SettingsModel::shared(), &SettingsModel::microphoneSourceChanged, m_microphones.get(), apply);
    m_audioInput->onPreferredSourceMissing = [self = QPointer(this)](const QString& name) {
        if (self)
            self->m_menuBar->statusItem().showMessage(
                QStringLiteral("Parlanote"),
                QStringLiteral("The microphone \u201c%1\u201d is not connected: Parlanote records from the system "
                               "default.")
                    .arg(name));
    };
}

QString AppDelegate::retryLastDictation() {
    const auto failure = m_history ? m_history->lastFailure() : std::nullopt;
    if (!failure && m_history && !m_history->entries().isEmpty() && m_history->entries().first().isRetryable())
        return QStringLiteral("Nothing to retry: the last failed dictation was made under another account. Its "
                              "text, where there is one, is on the Recent page.");
    if (!failure)
        return QStringLiteral("Nothing to retry: the last dictation did not fail.");
    if (!retryDictation(failure->id))
        return QStringLiteral("Not now: a dictation is under way.");
    return QStringLiteral("Retrying the dictation of %1.")
        .arg(QLocale().toString(failure->time.toLocalTime().time(), QLocale::ShortFormat));
}

bool AppDelegate::retryDictation(const QString& id) {
    const auto entry = m_history ? m_history->entry(id) : std::nullopt;
    if (!m_coordinator || !entry || !m_history->canRetry(*entry))
        return false;
    return m_coordinator->retry({entry->id, entry->recording, entry->transcript});
}

bool AppDelegate::handleControlCommand(const QString& command) {
    if (command == u"sign-out") {
        startDetached(signOut(), LogCategory::App, QStringLiteral("sign_out"));
        return true;
    }
    if (command == u"delete-account") {
        startDetached(deleteAccountFromCommand(), LogCategory::App, QStringLiteral("delete_account"));
        return true;
    }
    if (!m_coordinator)
        return false;
    if (command == u"toggle")
        m_coordinator->handleToggleRequest();
    else if (command == u"release")
        m_coordinator->handleReleaseRequest();
    else if (command == u"cancel")
        m_coordinator->cancelRecording();
    else
        return false;
    return true;
}

void AppDelegate::open(const QStringList& urls) {
    for (const QString& text : urls) {
        if (m_signInGate && m_signInGate->handle(text))
            return;
    }
}

void AppDelegate::buildSignInGate() {
    m_signInAttempts = std::make_unique<SignInAttempts>(*m_clock);
    SignInCallbackGate::Actions actions;
    actions.fetchEmail = [me = m_meService.get()](QString accessToken) { return me->fetchEmail(accessToken); };
    actions.confirm = [this](QString email) { return askToSignIn(email); };
    actions.save = [this](const StoredSession& session) { handleSignInCallback(session); };
    m_signInGate = std::make_unique<SignInCallbackGate>(*m_signInAttempts, std::move(actions));
}

// A question of its own, above everything: the link that asks may come from any page.
QCoro::Task<bool> AppDelegate::askToSignIn(QString email) {
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Question, QStringLiteral("Parlanote sign-in"),
                                                SignInCallbackGate::question(email));
    box->setTextFormat(Qt::PlainText); // the address comes from the server: shown as written, never as markup
    box->setInformativeText(QStringLiteral("A sign-in link that Parlanote did not open asks to sign you in to this "
                                           "account. Your dictations would then go to it."));
    QPushButton* signIn = box->addButton(QStringLiteral("&Sign In"), QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->open();
    box->raise();
    box->activateWindow();
    // Deleted here, not on close: QCoro resumes a signal's waiter through a queued call bound to the
    // sender, which a box deleted on close would never make.
    co_await qCoro(box.data(), &QDialog::finished);
    const bool confirmed = box && box->clickedButton() == signIn;
    if (box)
        box->deleteLater();
    co_return confirmed;
}

void AppDelegate::handleSignInCallback(const StoredSession& session) {
    auto* supabase = dynamic_cast<SupabaseAuthService*>(m_authService.get());
    if (!supabase) {
        appLog.error(QStringLiteral("sign_in_callback_unexpected_in_local"));
        return;
    }
    const bool replacing = supabase->hasSession();
    try {
        supabase->store().save(session);
    } catch (const std::exception&) {
        appLog.error(QStringLiteral("sign_in_callback_save_failed"));
        m_menuBar->statusItem().showMessage(
            QStringLiteral("Parlanote"),
            QStringLiteral("Signing in did not finish: Parlanote could not save your session in %1. Check that "
                           "the folder is yours and not full, then sign in again.")
                .arg(QDir::toNativeSeparators(m_paths->applicationDataDirectory())));
        return;
    }
    AccountStore::shared().setEmail(std::nullopt);
    // Another sign-in took this one's place: what it kept without knowing its account is nobody's now.
    if (replacing)
        m_history->signInEnded();
    m_panel->advanceFromSignIn();
    // Only a shortcut that could not be set is asked for again: on Wayland each registration is a new
    // portal session, which the desktop may ask the user about once more.
    if (m_hotkeyManager->lastError())
        reregisterHotkey();
    m_menuBar->pingNow();
    appLog.info(QStringLiteral("sign_in_callback_saved"));
}

// What a click on the tray icon does when the panel is closed; also a start from the application menu
// while Parlanote runs, and the first start where no tray shows the icon.
void AppDelegate::reopen() {
    m_menuBar->pingNow();
    if (m_panel->isShown())
        return;
    // The panel opens on what is true now.
    m_permissions->checkMicrophone();
    m_permissions->checkAccessibility();
    m_panel->route(m_panelRouter->decide());
    m_panel->show();
}

// The session ends at the server first, so that its tokens stop working there; without an answer from
// the server, the sign-out here still happens.
QCoro::Task<void> AppDelegate::signOut() {
    QPointer<AppDelegate> self(this);
    try {
        co_await m_authService->revokeSession();
        appLog.info(QStringLiteral("sign_out_revoked"));
    } catch (const AuthError& error) {
        appLog.error(QStringLiteral("sign_out_revoke_failed type=AuthError detail=%1").arg(error.text()));
    } catch (const std::exception& error) {
        appLog.error(QStringLiteral("sign_out_revoke_failed type=%1").arg(typeNameOf(error)));
    }
    if (self)
        handleSignOut();
}

void AppDelegate::handleSignOut() {
    // A dictation being sent is kept for a retry by the account it was made under.
    if (m_coordinator)
        m_coordinator->dictationTask().cancel();
    if (m_authService)
        m_authService->signOut();
    AccountStore::shared().setEmail(std::nullopt);
    m_history->signInEnded();
    m_panel->route(m_panelRouter->decide());
    m_panel->show();
    m_menuBar->pingNow();
    appLog.info(QStringLiteral("signed_out"));
}

QCoro::Task<void> AppDelegate::handleDeleteAccount() {
    if (!m_meService)
        throw MeServiceError::transport(QStringLiteral("meService unavailable"));
    QPointer<AppDelegate> self(this);
    co_await m_meService->deleteAccount();
    if (!self)
        co_return;
    // Nothing of the account stays on this computer: its history, failures and their recordings.
    m_history->clear();
    handleSignOut();
}

// The command line's deletion: the outcome goes to the log, as nobody waits for it.
QCoro::Task<void> AppDelegate::deleteAccountFromCommand() {
    QPointer<AppDelegate> self(this);
    try {
        co_await handleDeleteAccount();
        appLog.info(QStringLiteral("account_deleted"));
    } catch (const Error& error) {
        appLog.error(QStringLiteral("account_delete_failed type=%1").arg(error.typeName()));
    }
}

// The panel's pages read and change the settings, the vocabulary, the account and the login item.
void AppDelegate::buildCompanionPanel() {
    QPointer<AppDelegate> self(this);
    m_panelContext = std::make_unique<PanelContext>(
        PanelContext{.settings = SettingsModel::shared(),
                     .vocabulary = VocabularyStore::shared(),
                     .account = AccountStore::shared(),
                     .updates = m_updates.get(),
                     .version = m_bundle->string(BundleInfo::shortVersion).value_or(QString()),
                     .desktopLine = [self] { return self ? self->desktopLine() : QString(); },
                     .desktopShortcut =
                         [self] {
                             const PortalGlobalShortcuts* portal = self ? self->m_desktop->portal() : nullptr;
                             return portal ? portal->boundTrigger() : QString();
                         },
                     .logOut = [self] { return self ? self->signOut() : finishedTask(); },
                     .deleteAccount =
                         [self] {
                             if (!self)
                                 throw MeServiceError::transport(QStringLiteral("meService unavailable"));
                             return self->handleDeleteAccount();
                         },
                     .bundle = m_bundle.get(),
                     .workspace = m_workspace.get(),
                     .signInAttempts = m_signInAttempts.get(),
                     .permissions = m_permissions.get(),
                     .history = m_history.get(),
                     .retryDictation =
                         [self](const QString& id) {
                             if (!self || !self->m_coordinator ||
                                 self->m_coordinator->phase() != RecordingFlowCoordinator::Phase::idle)
                                 return false;
                             // The text goes where the user was typing: the panel gives the focus back first.
                             self->m_panel->close();
                             QTimer::singleShot(400, self, [self, id] {
                                 if (self)
                                     self->retryDictation(id);
                             });
                             return true;
                         },
                     .microphones = m_microphones.get()});
    bindLoginItem(*m_panelContext, *m_loginItem);
    m_panelRouter = std::make_unique<CompanionPanelStateRouter>(
        *m_permissions, *m_authService, true, [] { return SettingsModel::shared().onboardingCompleted(); });
    CompanionPanelController::Pages pages = companionPanelPages(*m_panelContext);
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
            const QRectF design = DesktopScreens::fromScreen(*icon);
            return PanelGeometry::cornerFor(design, DesktopScreens::visibleFrameAt(design.center()));
        }};
    m_panel =
        std::make_unique<CompanionPanelController>(*m_panelRouter, *m_clock, std::move(pages), std::move(placement));
    m_panel->setHotkeySuspended = [self](bool suspended) {
        if (self)
            self->m_hotkeyManager->suspended = suspended;
    };
    applyAppearance();
    const auto restyle = [self] {
        if (!self)
            return;
        self->applyAppearance();
        self->m_panel->rebuildOverview();
        self->m_panel->rebuildDetail();
    };
    connect(&SettingsModel::shared(), &SettingsModel::appearanceChanged, m_panel.get(), restyle);
    // The desktop's preference arrives after start, and follows the desktop's own switch.
    m_workspace->onAppearanceChanged = [restyle] {
        if (SettingsModel::shared().appearance() == Appearance::system)
            restyle();
    };
    // Recording mode changes show in the overview's hint.
    connect(&SettingsModel::shared(), &SettingsModel::recordingModeChanged, m_panel.get(),
            [panel = m_panel.get()] { panel->rebuildOverview(); });
}

// Qt knows where a StatusNotifierItem host shows the icon only sometimes, and under XEmbed not at all; the
// X server knows where the embedded icon window is.
std::optional<QRect> AppDelegate::trayIconGeometry() const {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0 && widget->isVisible()) {
            if (const auto geometry = m_display->rootGeometry(widget->winId()))
                return geometry;
        }
    }
    const QRect reported = m_menuBar->statusItem().geometry();
    if (reported.isValid() && !reported.topLeft().isNull())
        return reported;
    return std::nullopt;
}

// "System" follows the desktop's colour scheme where it says one; dark otherwise.
void AppDelegate::applyAppearance() {
    const Appearance appearance = SettingsModel::shared().appearance();
    PanelStyle::setLight(appearance == Appearance::light ||
                         (appearance == Appearance::system && m_workspace->prefersDarkAppearance() == false));
}

void AppDelegate::buildMenuBar() {
    MeService* me = m_meService.get();
    m_menuBar = std::make_unique<MenuBarController>([me](CancelToken token) { return me->fetch(token); }, *m_clock,
                                                    *m_workspace);
    QPointer<AppDelegate> self(this);
    m_menuBar->onMenuBarClick = [self] {
        if (!self)
            return;
        if (self->m_panel->isShown())
            self->m_panel->close();
        else
            self->reopen();
    };
    m_menuBar->onShowSettings = [self] {
        if (self)
            self->m_panel->openSettings();
    };
    m_menuBar->onQuit = [] { QCoreApplication::quit(); };
    connect(&AccountStore::shared(), &AccountStore::emailChanged, m_menuBar.get(), [self] {
        if (self)
            appLog.info(QStringLiteral("menu_account signed_in=%1")
                            .arg(AccountStore::shared().email() ? QStringLiteral("yes") : QStringLiteral("no")));
    });
}

// Recordings a crashed run left behind hold what the user said: they go at once.
void AppDelegate::deleteLeftoverRecordings() {
    const QString folder = m_paths->recordingsDirectory();
    if (folder.isEmpty())
        return;
    QDir recordings(folder);
    for (const QString& name : recordings.entryList({QStringLiteral("parlanote_*.m4a")}, QDir::Files))
        recordings.remove(name);
}

} // namespace parlanote
