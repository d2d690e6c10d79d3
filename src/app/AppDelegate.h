#pragma once

#include "core/flow/RecordingFlowCoordinator.h"
#include "core/support/MainThreadStallMeter.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <memory>
#include <optional>

namespace parlanote {

class AccountStore;
class AudioRecorder;
class AuthService;
class SessionKeychain;
class SignInAttempts;
class SignInCallbackGate;
class CloudProcessingService;
class CloudTranscriptionService;
class StreamingTranscriptionService;
class CompiledBundleInfo;
class DictationHistory;
class DesktopWorkspace;
class FfmpegAudioFactory;
class HotkeyManager;
class DictationOverlays;
class InfoIslandController;
class MenuBarController;
class MicrophoneList;
class CompanionPanelController;
class CompanionPanelStateRouter;
struct PanelContext;
class RecordingHUDController;
class MeService;
class PasteController;
class PermissionsManager;
class PulseAudioInput;
class PulseMicrophoneAuthorizer;
class QtHttpTransport;
class SettingsUserDefaults;
class SystemClock;
class UpdateController;
class VocabularyClient;
class X11Display;
class DesktopSession;
class XdgAppPaths;
class XdgAutostartLoginItem;
class AtspiAccessibilityService;
struct StoredSession;

// The composition root: creates every long-lived object once, in a fixed order, and connects them with
// callbacks. Nothing is rebuilt at sign-in or sign-out. Main thread.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    AppDelegate();
    ~AppDelegate() override;

    static AppDelegate* shared();

    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    void reregisterHotkey();

    // URLs handed to the application (command line, another launch): the first valid sign-in callback
    // is taken, the rest ignored.
    void open(const QStringList& urls);
    // "toggle", "release" or "cancel": what the shortcut and Escape do, for desktops without a shortcut.
    bool handleControlCommand(const QString& command);
    // Opens the panel unless it is open: a start from the application menu while running, and the first
    // start where no tray shows the icon.
    void reopen();
    // Called right before the updated program is started in this one's place.
    std::function<void()> beforeRelaunch;
    QCoro::Task<void> signOut();
    void measureStalls(RecordingFlowCoordinator::Phase phase);
    void handleSignOut();
    // Deletes the account at the server, then signs out; throws MeServiceError and leaves everything
    // as it was when the server refuses.
    QCoro::Task<void> handleDeleteAccount();

    // Tries a failed dictation again; says in one line what it did.
    QString retryLastDictation();
    bool retryDictation(const QString& id);

    RecordingFlowCoordinator* coordinator() const { return m_coordinator.get(); }

private:
    void explainWaylandShortcut(const QString& reason);
    void watchPortalShortcut();
    QString desktopLine() const;
    void handleSignInCallback(const StoredSession& session);
    void buildSignInGate();
    QCoro::Task<bool> askToSignIn(QString email);
    void buildMenuBar();
    void buildCompanionPanel();
    void applyAppearance();
    std::optional<QRect> trayIconGeometry() const;
    QCoro::Task<void> deleteAccountFromCommand();
    void buildDictationPipeline();
    void connectCoordinatorCallbacks();
    void updateEscMonitor(bool isRecording);
    void deleteLeftoverRecordings();
    void buildHistory();
    void buildMicrophoneChoice();

    std::unique_ptr<SystemClock> m_clock;
    std::unique_ptr<SettingsUserDefaults> m_defaults;
    std::unique_ptr<CompiledBundleInfo> m_bundle;
    std::unique_ptr<XdgAppPaths> m_paths;
    std::unique_ptr<DesktopWorkspace> m_workspace;
    std::unique_ptr<QtHttpTransport> m_transport;
    std::unique_ptr<X11Display> m_display;
    std::unique_ptr<DesktopSession> m_desktop;
    std::unique_ptr<AtspiAccessibilityService> m_accessibility;
    std::unique_ptr<PulseAudioInput> m_audioInput;
    std::unique_ptr<PulseMicrophoneAuthorizer> m_microphone;
    std::unique_ptr<FfmpegAudioFactory> m_audioFactory;
    std::unique_ptr<PermissionsManager> m_permissions;
    std::unique_ptr<HotkeyManager> m_hotkeyManager;
    std::unique_ptr<UpdateController> m_updates;
    std::unique_ptr<XdgAutostartLoginItem> m_loginItem;
    std::unique_ptr<SessionKeychain> m_sessionStore;
    std::unique_ptr<AuthService> m_authService;
    std::unique_ptr<MeService> m_meService;
    std::unique_ptr<SignInAttempts> m_signInAttempts;
    std::unique_ptr<SignInCallbackGate> m_signInGate;
    std::unique_ptr<MenuBarController> m_menuBar;
    std::unique_ptr<MicrophoneList> m_microphones;
    std::unique_ptr<PanelContext> m_panelContext;
    std::unique_ptr<CompanionPanelStateRouter> m_panelRouter;
    std::unique_ptr<CompanionPanelController> m_panel;
    std::unique_ptr<VocabularyClient> m_vocabularyClient;
    std::unique_ptr<CloudTranscriptionService> m_transcription;
    std::unique_ptr<StreamingTranscriptionService> m_streaming;
    std::function<void()> m_streamStarter = [] {};
    std::unique_ptr<CloudProcessingService> m_processing;
    std::unique_ptr<AudioRecorder> m_recorder;
    std::unique_ptr<PasteController> m_pasteController;
    std::unique_ptr<RecordingHUDController> m_hud;
    std::unique_ptr<InfoIslandController> m_infoIsland;
    std::unique_ptr<DictationOverlays> m_overlays;
    std::unique_ptr<DictationHistory> m_history;
    std::unique_ptr<RecordingFlowCoordinator> m_coordinator;
    MainThreadStallMeter m_stallMeter;
    std::optional<int> m_escMonitor;
    bool m_terminated = false;
};

} // namespace parlanote
