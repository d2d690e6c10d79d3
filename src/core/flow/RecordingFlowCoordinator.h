#pragma once

#include "core/cloud/ProcessingRequest.h"
#include "core/settings/SettingsEnums.h"
#include "core/support/Clock.h"
#include "core/support/Error.h"
#include "core/support/Logger.h"
#include "core/support/TaskSlot.h"

#include <QCoreApplication>
#include <QObject>
#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace parlanote {

class AudioRecording;
class DictationJournal;
class HUDControlling;
class MenuBarControlling;
class MenuBarFlowState;
class NotificationCenter;
class PasteError;
class TextPasting;

// Turns shortcut presses into one complete dictation: record, stop, skip silence, transcribe, process,
// insert. Keeps the three-state phase that the menu bar, the HUD and the application follow, and reports
// failures, a missing Accessibility permission, an unconfirmed paste, a signed-out session and a slow
// upload through callbacks. Main thread.
class RecordingFlowCoordinator : public QObject {
    Q_OBJECT

public:
    enum class Phase { idle, recording, processing };

    class CoordinatorError : public Error {
    public:
        enum class Kind { audioFileMissing };
        Kind kind() const { return Kind::audioFileMissing; }
        QString typeName() const override { return QStringLiteral("CoordinatorError"); }
        QString description() const override {
            return QCoreApplication::translate("parlanote::RecordingFlowCoordinator",
                                               "The recording could not be found.");
        }
        bool operator==(const CoordinatorError&) const { return true; }
    };

    struct OutputModeChoice {
        OutputMode mode;
        std::optional<QString> sourceLanguage;
        QString targetLanguage;
    };

    // Uploads the audio file with the request key and returns the transcript; throws CloudError, or
    // CancellationError when the token is cancelled.
    using Transcribe = std::function<QCoro::Task<QString>(QString audioPath, QString requestKey, CancelToken)>;
    // Turns the transcript into the text to insert; throws CloudError.
    using Process = std::function<QCoro::Task<QString>(QString text, ProcessingRequest::Mode mode,
                                                       std::optional<QString> sourceLanguage,
                                                       std::optional<QString> targetLanguage, CancelToken)>;

    struct Collaborators {
        AudioRecording& audioRecorder;
        TextPasting& pasteController;
        Transcribe transcribe;
        // Recognition while speaking: begun with each recording, discarded when the dictation ends (a
        // stream the transcription used is finished by then; one nobody finished, after Escape or
        // silence, goes).
        std::function<void()> beginStream = [] {};
        std::function<void()> discardStream = [] {};
        Process process;
        std::function<OutputModeChoice()> outputModeProvider;
        std::function<MenuBarControlling*()> menuBarProvider; // null when there is no menu bar
        std::function<RecordingMode()> recordingModeProvider;
        HUDControlling* hud = nullptr;
        std::function<void()> forcePing;
        Clock& clock;
        // Told where each dictation ended; takes over the recordings of failures. Without one, every
        // recording is deleted however the dictation ends.
        DictationJournal* journal = nullptr;
        // Told of each landed dictation (usage changed).
        NotificationCenter* notifications = nullptr;
    };

    // A failed dictation to try again: its kept recording, or the transcript when only later steps failed.
    struct RetryInput {
        QString id;
        QString audioPath;
        std::optional<QString> transcript;
    };

    static constexpr float silencePeakThreshold = 0.01f;
    static constexpr Duration reconnectingDelay = std::chrono::milliseconds(800);

    explicit RecordingFlowCoordinator(Collaborators collaborators, QObject* parent = nullptr);
    ~RecordingFlowCoordinator() override;

    void handleToggleRequest();
    void handleReleaseRequest();
    // Abandons the recording in progress without sending it (Escape while recording).
    void cancelRecording();
    // Runs a failed dictation again with the settings of now, inserting at the current cursor; false when a
    // dictation is under way.
    bool retry(const RetryInput& input);
    // Called each time the upload is about to be retried: the notice appears 0.8 s after the first call
    // of a dictation, unless the transcription ended first.
    void showReconnecting();
    void hideReconnecting();

    Phase phase() const { return m_phase; }
    // The task finishing the current dictation; cancelling it ends the dictation silently, keeping what was
    // said for a retry.
    TaskSlot& dictationTask() { return m_dictationTask; }

    std::function<void(Phase)> onPhaseChange;
    std::function<void()> onAccessibilityNeeded;
    std::function<void(bool)> onSpeechActivityChanged;
    std::function<void(float)> onAudioLevelChanged;
    // The text is on the clipboard and may not have landed; the keys paste it by hand there.
    std::function<void(const QString& pasteKeys)> onPasteUnconfirmed;
    // The focus was in a password field: the text is only on the clipboard.
    std::function<void()> onPasswordFieldRefused;
    std::function<void()> onShowReconnecting;
    std::function<void()> onHideReconnecting;
    std::function<void()> onSessionSignedOut;

    // The detail text of the failure log line ("server_503", "network_timed_out", "unknown").
    static QString errorDetail(std::exception_ptr error);
    static bool isSignedOutError(std::exception_ptr error);
    static QString newRequestKey();

private:
    void startRecording();
    void stopRecordingAndProcess();
    void handleCaptureInterrupted();
    QCoro::Task<void> finishDictation(CancelToken token);
    struct DictationInput {
        QString audioPath;
        std::optional<QString> transcript;
        std::optional<QString> retryOf;
    };
    QCoro::Task<void> runDictation(DictationInput input, QString requestKey, CancelToken token);
    QCoro::Task<std::optional<QString>> transcribeRecording(DictationInput input, QString requestKey,
                                                            CancelToken token);
    void keepFailure(const DictationInput& input, const std::optional<QString>& transcript, const QString& operation);
    void keepCancelled(const DictationInput& input, const std::optional<QString>& transcript, const QString& operation);
    void journalLanded(const QString& text, bool inserted, const std::optional<QString>& retryOf);
    QCoro::Task<void> finishCancelledRecording();
    void fail(const QString& operation, std::exception_ptr error);
    void reportUndeliveredText(const PasteError& error);
    void refusePasswordField(const PasteError& error);
    void finishIdle();
    void setPhase(Phase phase);
    void setMenuBarState(const MenuBarFlowState& state);
    void clearRecorderCallbacks();
    static void cleanupTemporaryAudioFile(const QString& path);

    Collaborators m_collaborators;
    Logger m_log{LogCategory::Flow};
    Phase m_phase = Phase::idle;
    TaskSlot m_dictationTask{LogCategory::Flow, QStringLiteral("dictation")};
    std::optional<ScheduleHandle> m_reconnectingShowTask;
};

} // namespace parlanote
