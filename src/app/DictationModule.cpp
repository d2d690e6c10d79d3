/*
 * Owns the dictation side of the application. The constructor builds the hotkeys, history, cloud
 * services and media pause. buildPipeline, run later, builds the recorder, paste controller and
 * RecordingFlowCoordinator, so the hotkey callbacks, control, retry and isIdle do nothing or
 * report false until it has run. Key presses, command-line controls, Escape and the tray's retry
 * all reach the coordinator through QPointer checks. The coordinator's phase changes drive Escape
 * watching, stall measuring, media pausing and the overlays. Most settings are read through
 * lambdas at the moment of each request; only the API base URL is fixed at construction.
 */
#include "app/DictationModule.h"

#include "app/AppStores.h"
#include "app/PlatformServices.h"
#include "core/audio/AudioRecorder.h"
#include "core/cloud/CloudProcessingService.h"
#include "core/cloud/CloudTranscriptionService.h"
#include "core/cloud/StreamingTranscriptionService.h"
#include "core/flow/DictationRequests.h"
#include "core/flow/MediaPause.h"
#include "core/history/DictationHistory.h"
#include "core/hotkey/HotkeyManager.h"
#include "core/hotkey/KeyCodes.h"
#include "core/paste/PasteController.h"
#include "core/support/Logger.h"
#include "core/support/MainQueue.h"
#include "platform/linux/PortalGlobalShortcuts.h"
#include "ui/hud/DictationOverlays.h"
#include "ui/hud/RecordingHUDController.h"
#include "ui/menubar/MenuBarController.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

namespace parlanote {

namespace {
const Logger appLog(LogCategory::App);
} // namespace

DictationModule::DictationModule(PlatformServices& platform, AppStores& stores, AuthService& auth)
    : m_platform(platform)
    , m_stores(stores)
    , m_auth(auth)
    , m_hotkeys(std::make_unique<HotkeyManager>(platform.desktop.registrar(), platform.desktop.keyMonitor(),
                                                stores.notifications)) {
    SettingsModel& settings = stores.settings;
    // The history asks for keepHistory through a function on each use, so a changed setting needs
    // no rebuild; load runs once, right after.
    m_history =
        std::make_unique<DictationHistory>(platform.paths.recordingsDirectory(),
                                           platform.paths.applicationDataDirectory() + QStringLiteral("/history.json"),
                                           platform.clock, [&settings] { return settings.keepHistory(); });
    m_history->load();
    DictationHistory* history = m_history.get();
    // The history is the context object, so the connection ends with it.
    connect(&settings, &SettingsModel::keepHistoryChanged, history, [history] { history->keepHistoryChanged(); });
    // A failure is retried only under the account it was made under.
    const auto accountKnown = [history, &account = stores.account] {
        if (const std::optional<QString>& email = account.email())
            history->accountKnown(*email);
    };
    connect(&stores.account, &AccountStore::emailChanged, history, accountKnown);
    // Run once now as well: the address may already be known, and emailChanged reports only later
    // changes. With no address, the history is told nothing.
    accountKnown();
    followMicrophoneChoice();
    buildServices();
    m_mediaPause = std::make_unique<MediaPause>(platform.mediaPlayers,
                                                [&settings] { return settings.pauseMediaWhileDictating(); });
    // A press before buildPipeline finds no coordinator and is dropped; the QPointer drops it too
    // once this module is gone.
    m_hotkeys->onToggleRequest = [self = QPointer(this)] {
        if (self && self->m_coordinator)
            self->m_coordinator->handleToggleRequest();
    };
    m_hotkeys->onReleaseRequest = [self = QPointer(this)] {
        if (self && self->m_coordinator)
            self->m_coordinator->handleReleaseRequest();
    };
    watchPortalShortcut();
    // Runs before this run has recorded anything, so only earlier runs' files can match.
    deleteLeftoverRecordings();
}

// The dictation under way ends with its owner; what it said stays for a retry.
DictationModule::~DictationModule() {
    stop();
}

QList<PasteTarget> DictationModule::recentPasteTargets() const {
    // An empty list until buildPipeline has made the paste controller.
    return m_pasteController ? m_pasteController->recentTargets() : QList<PasteTarget>();
}

bool DictationModule::isIdle() const {
    // False before the coordinator exists, as well as in any non-idle phase.
    return m_coordinator && m_coordinator->phase() == RecordingFlowCoordinator::Phase::idle;
}

// The server's address is the one of the start: a changed address takes effect at the next launch.
void DictationModule::buildServices() {
    const QUrl baseURL = m_stores.settings.effectiveAPIBaseURL();
    HttpTransport& transport = m_platform.transport;
    m_transcription = std::make_unique<CloudTranscriptionService>(baseURL, m_auth, transport, m_platform.clock);
    m_streaming = std::make_unique<StreamingTranscriptionService>(baseURL, m_auth, transport, *m_transcription);
    // Read at each stream, so the setting applies from the next dictation.
    m_streaming->enabled = [&settings = m_stores.settings] { return settings.recogniseWhileSpeaking(); };
    m_processing = std::make_unique<CloudProcessingService>(baseURL, m_auth, transport);
}

// The chosen microphone is used from the next recording; one that is gone falls back to the default, and
// the user hears of it once.
void DictationModule::followMicrophoneChoice() {
    PulseAudioInput& input = m_platform.audioInput;
    SettingsModel& settings = m_stores.settings;
    // Applied once now and again on each change of the setting.
    const auto apply = [&input, &settings] { input.setPreferredSource(settings.microphoneSource()); };
    apply();
    connect(&settings, &SettingsModel::microphoneSourceChanged, this, apply);
    input.onPreferredSourceMissing = [self = QPointer(this)](const QString& name) {
        if (self)
            self->onNotice(tr("Parlanote"),
                           tr("The microphone \u201c%1\u201d is not connected: Parlanote records from the "
                              "system default.")
                               .arg(name));
    };
}

void DictationModule::attachTray(MenuBarController& tray) {
    m_tray = &tray;
    DictationHistory* history = m_history.get();
    // m_tray is checked before use, so a tray that is already destroyed just gets no update.
    const auto offerRetry = [history, tray = m_tray] {
        if (tray)
            tray->setRetryAvailable(history->lastFailure().has_value());
    };
    // The retry entry follows every change of the history, on top of the call just below.
    connect(history, &DictationHistory::changed, this, offerRetry);
    offerRetry();
    tray.onRetryLast = [self = QPointer(this)] {
        if (self)
            self->retryLast();
    };
}

void DictationModule::registerShortcut() {
    const SettingsModel& settings = m_stores.settings;
    // Read at each registration, so a change of recording mode takes effect when the shortcut is
    // registered again.
    m_hotkeys->releaseEndsDictation = settings.recordingMode() == RecordingMode::hold;
    m_hotkeys->registerShortcut(settings.activeHotkeyKeyCode(), settings.activeHotkeyModifiers());
    const auto& error = m_hotkeys->lastError();
    if (!error)
        return;
    appLog.error(QStringLiteral("hotkey_register_failed detail=%1").arg(error->description()));
    // Outside Wayland a failure is only logged.
    if (!m_platform.isWayland())
        return;
    // A key code of -1 is the modifier-only case that the notice describes.
    if (settings.activeHotkeyKeyCode() == -1)
        explainWaylandShortcut(tr("a modifier held alone cannot be a shortcut on Wayland"));
    else if (!m_platform.desktop.portal() && !settings.onboardingCompleted()) // said once, while the user is new
        explainWaylandShortcut(tr("this desktop offers no shortcuts to applications"));
}

// Where the desktop gives no shortcut, the control commands are the shortcut: say how to bind them.
void DictationModule::explainWaylandShortcut(const QString& reason) {
    onNotice(tr("Parlanote has no shortcut"),
             tr("Parlanote could not set its shortcut: %1. Bind \u201cparlanote --toggle\u201d to a key in "
                "your desktop's keyboard settings (in sway: bindsym Alt+space exec parlanote --toggle).")
                 .arg(reason));
}

// Said while the user is new; afterwards the settings page's About line says it without a notice at every
// login.
void DictationModule::watchPortalShortcut() {
    PortalGlobalShortcuts* portal = m_platform.desktop.portal();
    if (!portal)
        return;
    portal->onFailed = [self = QPointer(this)](const QString& reason) {
        // The portal's own reason goes into the notice, and only until onboarding is completed.
        if (self && !self->m_stores.settings.onboardingCompleted())
            self->explainWaylandShortcut(reason);
    };
}

void DictationModule::buildPipeline(RecordingHUDController& hud, DictationOverlays& overlays) {
    // Built here, not in the constructor, because the coordinator needs the shell's HUD, which
    // exists only after the overlays are built.
    m_recorder = std::make_unique<AudioRecorder>(m_platform.audioInput, m_platform.audioFactory, m_platform.microphone,
                                                 m_platform.paths);
    DesktopSession& desktop = m_platform.desktop;
    m_pasteController = std::make_unique<PasteController>(
        PasteController::Desktop{m_platform.permissions, m_platform.accessibility, desktop.pasteboard(), desktop.keys(),
                                 desktop.activeWindow(), m_platform.workspace},
        m_platform.clock, QCoreApplication::applicationPid());
    const SettingsModel& settings = m_stores.settings;
    m_pasteController->spaceAfterSentences = [&settings] { return settings.spaceAfterSentences(); };
    m_pasteController->chosenKeys = [&settings](const QString& application) {
        return settings.pasteKeysFor(application);
    };
    m_pasteController->hideFromClipboardHistory = [&settings] { return settings.hideFromClipboardHistory(); };
    // The recording goes to the recogniser while it is made.
    m_recorder->onConvertedAudio = [streaming = m_streaming.get()](std::vector<float> block) {
        streaming->append(block);
    };
    m_coordinator = std::make_unique<RecordingFlowCoordinator>(collaborators(hud));
    connectOverlays(overlays);
    QPointer<RecordingFlowCoordinator> coordinator(m_coordinator.get());
    // Posted to the main queue rather than run in place; the QPointer drops it if the coordinator
    // is gone by then.
    m_transcription->onRetry = [coordinator] {
        MainQueue::post([coordinator] {
            if (coordinator)
                coordinator->showReconnecting();
        });
    };
    appLog.info(QStringLiteral("app_ready"));
}

// What the coordinator runs: each request is made from the settings and the vocabulary of the moment.
RecordingFlowCoordinator::Collaborators DictationModule::collaborators(RecordingHUDController& hud) {
    const SettingsModel& settings = m_stores.settings;
    const VocabularyStore& vocabulary = m_stores.vocabulary;
    AudioRecorder* recorder = m_recorder.get();
    StreamingTranscriptionService* transcription = m_streaming.get();
    CloudProcessingService* processing = m_processing.get();
    // The request is built at each call, so the output mode, languages and vocabulary are those of
    // that moment, along with the recorder's last level bucket.
    const auto transcriptionRequest = [&settings, &vocabulary, recorder](QString requestKey) {
        return DictationRequests::transcription(
            settings.outputMode(),
            {settings.transcribeInputLanguage(), settings.cleanupInputLanguage(), settings.translateInputLanguage()},
            vocabulary.snapshot(), recorder->lastRecordingAudioRmsBucket(), requestKey);
    };
    return RecordingFlowCoordinator::Collaborators{
        .audioRecorder = *m_recorder,
        .pasteController = *m_pasteController,
        .transcribe =
            [transcription, transcriptionRequest](QString audioPath, QString requestKey, CancelToken token) {
                return transcription->transcribe(audioPath, transcriptionRequest(requestKey), token);
            },
        .beginStream =
            [transcription, transcriptionRequest] {
                // Each stream gets a fresh request key, while a file transcription uses the key
                // the coordinator passes in.
                transcription->begin(transcriptionRequest(RecordingFlowCoordinator::newRequestKey()));
            },
        .discardStream = [transcription] { transcription->discard(); },
        .process =
            [processing, &settings, &vocabulary](QString text, ProcessingRequest::Mode mode,
                                                 std::optional<QString> source, std::optional<QString> target,
                                                 CancelToken token) {
                const ProcessingRequest request =
                    DictationRequests::processing(text, mode, source, target, vocabulary.snapshot(), settings.tone());
                return processing->process(request, token);
            },
        .outputModeProvider =
            [&settings] {
                // With no translate input language the source stays nullopt; otherwise its raw
                // value is passed.
                const auto source = settings.translateInputLanguage();
                return RecordingFlowCoordinator::OutputModeChoice{
                    settings.outputMode(), source ? std::optional(rawValue(*source)) : std::nullopt,
                    rawValue(settings.translateOutputLanguage())};
            },
        .menuBarProvider = [tray = m_tray]() -> MenuBarControlling* { return tray.data(); },
        .recordingModeProvider = [&settings] { return settings.recordingMode(); },
        .hud = &hud,
        .forcePing =
            [tray = m_tray] {
                if (tray)
                    tray->pingNow();
            },
        .clock = m_platform.clock,
        .journal = m_history.get(),
        .notifications = &m_stores.notifications};
}

// The overlays follow the dictation: the HUD the phases and levels, the notices the outcomes.
void DictationModule::connectOverlays(DictationOverlays& overlays) {
    // The coordinator is this module's own and the overlays are the shell's, which outlives it.
    DictationOverlays* view = &overlays;
    RecordingFlowCoordinator& coordinator = *m_coordinator;
    // The phase is logged as its integer value; this module reacts before the overlays.
    coordinator.onPhaseChange = [this, view](RecordingFlowCoordinator::Phase phase) {
        appLog.info(QStringLiteral("flow_phase phase=%1").arg(int(phase)));
        phaseChanged(phase);
        view->phaseChanged(phase);
    };
    coordinator.onSessionSignedOut = [this, view] {
        // Clearing the address fires emailChanged, and the history's listener then does nothing,
        // since the address is empty.
        m_stores.account.setEmail(std::nullopt);
        view->sessionSignedOut();
    };
    coordinator.onAccessibilityNeeded = [this] {
        // On Wayland no permission lets keys through: only switching on direct insertion can help, and with
        // it on, the clipboard notice has said all there is.
        if (!(m_platform.isWayland() && m_platform.permissions.directInsertionAvailable()))
            onAccessibilityNeeded();
    };
    coordinator.onSpeechActivityChanged = [view](bool active) { view->speechActivityChanged(active); };
    coordinator.onAudioLevelChanged = [view](float level) { view->audioLevelChanged(level); };
    m_streaming->onHeardSoFar = [view](const QString& words) { view->heardSoFar(words); };
    coordinator.onPasteUnconfirmed = [view](const QString& pasteKeys) { view->pasteUnconfirmed(pasteKeys); };
    coordinator.onPasswordFieldRefused = [view] { view->passwordFieldRefused(); };
    coordinator.onShowReconnecting = [view] { view->showReconnecting(); };
    coordinator.onHideReconnecting = [view] { view->hideReconnecting(); };
}

void DictationModule::phaseChanged(RecordingFlowCoordinator::Phase phase) {
    // The Escape monitor exists only while the phase is recording.
    watchEscape(phase == RecordingFlowCoordinator::Phase::recording);
    measureStalls(phase);
    m_mediaPause->phaseChanged(phase);
}

// Escape abandons the recording, wherever the focus is.
void DictationModule::watchEscape(bool isRecording) {
    KeyEventMonitor& keys = m_platform.desktop.keyMonitor();
    if (isRecording && !m_escapeMonitor) {
        // Only key-down events reach the handler; the cancel is posted, so it runs on the main
        // queue and not inside the monitor's callback.
        m_escapeMonitor = keys.install(KeyEventMonitor::keyDownMask, [self = QPointer(this)](const KeyEvent& event) {
            if (event.keyCode != KeyCodes::escape)
                return;
            MainQueue::post([self] {
                if (self && self->m_coordinator)
                    self->m_coordinator->cancelRecording();
            });
        });
    } else if (!isRecording && m_escapeMonitor) {
        // std::exchange empties m_escapeMonitor before the removal, so a second non-recording
        // phase finds nothing to remove.
        keys.remove(*std::exchange(m_escapeMonitor, std::nullopt));
    }
}

// How long the main thread was held during each dictation, for the log: nothing the user does should have
// to wait for it.
void DictationModule::measureStalls(RecordingFlowCoordinator::Phase phase) {
    // The meter starts at the first non-idle phase and keeps running through later ones; recording
    // → transcribing → idle logs a single longest stall.
    if (phase != RecordingFlowCoordinator::Phase::idle) {
        if (!m_stallMeter.isRunning())
            m_stallMeter.start();
        return;
    }
    // An idle phase with no meter running, such as two idles in a row, logs nothing.
    if (m_stallMeter.isRunning())
        appLog.info(QStringLiteral("flow_main_thread_longest_stall ms=%1").arg(qint64(m_stallMeter.stop().count())));
}

bool DictationModule::control(const QString& command) {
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

void DictationModule::stop() {
    if (m_coordinator)
        m_coordinator->dictationTask().cancel();
}

QString DictationModule::retryLast() {
    const auto failure = m_history->lastFailure();
    // No retryable failure for this account, but a newest entry that is retryable: that entry
    // belongs to the other account this message speaks of.
    if (!failure && !m_history->entries().isEmpty() && m_history->entries().first().isRetryable())
        return tr("Nothing to retry: the last failed dictation was made under another account. Its "
                  "text, where there is one, is on the Recent page.");
    if (!failure)
        return tr("Nothing to retry: the last dictation did not fail.");
    // retry is false when there is no coordinator, the entry is gone, the history refuses it, or
    // the coordinator declines.
    if (!retry(failure->id))
        return tr("Not now: a dictation is under way.");
    // The failure's time is shown in the user's locale, as a short local time of day.
    return tr("Retrying the dictation of %1.")
        .arg(QLocale().toString(failure->time.toLocalTime().time(), QLocale::ShortFormat));
}

bool DictationModule::retry(const QString& id) {
    const auto entry = m_history->entry(id);
    if (!m_coordinator || !entry || !m_history->canRetry(*entry))
        return false;
    return m_coordinator->retry({entry->id, entry->recording, entry->transcript});
}

// Recordings a crashed run left behind hold what the user said: they go at once.
void DictationModule::deleteLeftoverRecordings() {
    const QString folder = m_platform.paths.recordingsDirectory();
    if (folder.isEmpty())
        return;
    QDir recordings(folder);
    // Only files named parlanote_*.m4a directly in the folder are removed; an empty folder path
    // means there is nothing to search.
    for (const QString& name : recordings.entryList({QStringLiteral("parlanote_*.m4a")}, QDir::Files))
        recordings.remove(name);
}

} // namespace parlanote
