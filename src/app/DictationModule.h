#pragma once

#include "core/flow/RecordingFlowCoordinator.h"
#include "core/paste/PasteKeys.h"
#include "core/support/MainThreadStallMeter.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

namespace parlanote {

class AudioRecorder;
class AuthService;
class CloudProcessingService;
class CloudTranscriptionService;
class DictationHistory;
class DictationOverlays;
class HotkeyManager;
class MediaPause;
class MenuBarController;
class PasteController;
class RecordingHUDController;
class StreamingTranscriptionService;
struct AppStores;
struct PlatformServices;

// One dictation from the shortcut to the text: the shortcut, the recorder, the recognition while speaking
// and the upload, the processing, the insertion, the kept failures, and the coordinator that runs them.
// The coordinator comes with the pipeline, a pass of the event loop after start; until then a press does
// nothing. Main thread.
class DictationModule : public QObject {
    Q_OBJECT

public:
    DictationModule(PlatformServices& platform, AppStores& stores, AuthService& auth);
    ~DictationModule() override;

    DictationHistory& history() { return *m_history; }
    HotkeyManager& hotkeys() { return *m_hotkeys; }
    // Null until the pipeline is built.
    RecordingFlowCoordinator* coordinator() const { return m_coordinator.get(); }
    bool isIdle() const;
    // The windows dictations went to lately, newest first.
    QList<PasteTarget> recentPasteTargets() const;

    // The tray offers the last failure for a retry and shows the dictation's state.
    void attachTray(MenuBarController& tray);
    void buildPipeline(RecordingHUDController& hud, DictationOverlays& overlays);

    // Registers the shortcut of the settings; where that fails on Wayland, says how to bind one.
    void registerShortcut();
    // "toggle", "release" or "cancel": what the shortcut and Escape do. False when it is not one of them
    // or the pipeline is not built yet.
    bool control(const QString& command);
    // Ends the dictation under way, keeping what was said for a retry.
    void stop();
    // Tries a failed dictation again; says in one line what it did.
    QString retryLast();
    bool retry(const QString& id);

    // Something the user must hear of, with no page to show it on.
    std::function<void(const QString& title, const QString& message)> onNotice = [](const QString&, const QString&) {};
    // The text could not be pasted for want of a permission the panel's first-run screens ask for.
    std::function<void()> onAccessibilityNeeded = [] {};

private:
    void buildServices();
    void followMicrophoneChoice();
    void watchPortalShortcut();
    void explainWaylandShortcut(const QString& reason);
    RecordingFlowCoordinator::Collaborators collaborators(RecordingHUDController& hud);
    void connectOverlays(DictationOverlays& overlays);
    void phaseChanged(RecordingFlowCoordinator::Phase phase);
    void watchEscape(bool isRecording);
    void measureStalls(RecordingFlowCoordinator::Phase phase);
    void deleteLeftoverRecordings();

    PlatformServices& m_platform;
    AppStores& m_stores;
    AuthService& m_auth;
    std::unique_ptr<HotkeyManager> m_hotkeys;
    std::unique_ptr<DictationHistory> m_history;
    std::unique_ptr<CloudTranscriptionService> m_transcription;
    std::unique_ptr<StreamingTranscriptionService> m_streaming;
    std::unique_ptr<CloudProcessingService> m_processing;
    std::unique_ptr<AudioRecorder> m_recorder;
    std::unique_ptr<PasteController> m_pasteController;
    std::unique_ptr<MediaPause> m_mediaPause; // outlives the coordinator, which reports its last phase
    std::unique_ptr<RecordingFlowCoordinator> m_coordinator;
    QPointer<MenuBarController> m_tray;
    MainThreadStallMeter m_stallMeter;
    std::optional<int> m_escapeMonitor;
};

} // namespace parlanote
