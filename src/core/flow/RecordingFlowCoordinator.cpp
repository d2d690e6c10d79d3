/*
 * Drives a dictation from hotkey to pasted text. The phase moves from idle to recording to
 * processing and back to idle, and setPhase opens the streaming session on entering recording and
 * discards it on entering idle. After stop, finishDictation drops silent recordings; otherwise
 * runDictation transcribes, processes and pastes, and records in the journal either where the text
 * landed or what to keep for a retry. Every coroutine holds a QPointer to the coordinator and
 * checks it after its awaits, because the coordinator may be destroyed while a step is pending.
 * Failures go through fail, which logs them, handles sign-out and sets the menu bar and HUD.
 */
#include "core/flow/RecordingFlowCoordinator.h"

#include "core/audio/AudioRecording.h"
#include "core/cloud/CloudError.h"
#include "core/history/DictationJournal.h"
#include "core/hud/HUDControlling.h"
#include "core/menubar/MenuBarControlling.h"
#include "core/paste/PasteError.h"
#include "core/paste/TextPasting.h"
#include "core/support/CancellationError.h"
#include "core/support/Detached.h"
#include "core/support/NotificationCenter.h"

#include <QFile>
#include <QPointer>
#include <QUuid>

namespace parlanote {

namespace {

struct ProcessingChoice {
    ProcessingRequest::Mode mode;
    std::optional<QString> sourceLanguage;
    std::optional<QString> targetLanguage;
};

// Plain transcription still goes through the processing step, in its raw mode.
ProcessingChoice processingChoice(const RecordingFlowCoordinator::OutputModeChoice& choice) {
    switch (choice.mode) {
    case OutputMode::transcribe:
        return {ProcessingRequest::Mode::raw, std::nullopt, std::nullopt};
    case OutputMode::cleanup:
        return {ProcessingRequest::Mode::clean, std::nullopt, std::nullopt};
    case OutputMode::translation:
        // Only translation carries languages from the choice; raw and clean send neither.
        return {ProcessingRequest::Mode::translate, choice.sourceLanguage, choice.targetLanguage};
    }
    Q_UNREACHABLE();
}

// Maps each error kind to a short token for the log. Example: a serverError with status 503 gives
// "server_503", and one without a status gives "server_0"; a network error appends its own code.
QString cloudErrorDetail(const CloudError& error) {
    using Kind = CloudError::Kind;
    switch (error.kind()) {
    case Kind::network:
        return QStringLiteral("network_") + error.code();
    case Kind::audioTooLarge:
        return QStringLiteral("audio_too_large");
    case Kind::unsupportedMediaType:
        return QStringLiteral("unsupported_media_type");
    case Kind::providerError:
        return QStringLiteral("provider_error");
    case Kind::serverError:
        return QStringLiteral("server_%1").arg(error.status().value_or(0));
    case Kind::unexpectedStatus:
        return QStringLiteral("status_%1").arg(error.status().value_or(0));
    case Kind::decodingFailed:
        return QStringLiteral("decoding_failed");
    case Kind::encodingFailed:
        return QStringLiteral("encoding_failed");
    case Kind::missingToken:
        return QStringLiteral("missing_token");
    case Kind::authError:
        return QStringLiteral("auth_error");
    case Kind::invalidResponse:
        return QStringLiteral("invalid_response");
    case Kind::audioFileMissing:
        return QStringLiteral("audio_file_missing");
    }
    Q_UNREACHABLE();
}

// Rethrows to inspect the type: a PasteError is returned as a copy, and any other exception gives
// nullopt.
std::optional<PasteError> pasteErrorOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const PasteError& pasteError) {
        return pasteError;
    } catch (...) {
        return std::nullopt;
    }
}

// Exceptions derived from std::exception are named by the library helper; anything else is logged
// as "unknown".
QString typeNameOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return parlanote::typeNameOf(e);
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

} // namespace

RecordingFlowCoordinator::RecordingFlowCoordinator(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , m_collaborators(std::move(collaborators)) {}

// A running dictation ends through its cancellation path while every member is still intact.
RecordingFlowCoordinator::~RecordingFlowCoordinator() {
    m_dictationTask.cancel();
}

// The mode is read at each request. In toggle mode a second press stops the recording; otherwise a
// press during recording is ignored and the release stops it. A press during processing does
// nothing.
void RecordingFlowCoordinator::handleToggleRequest() {
    const RecordingMode mode = m_collaborators.recordingModeProvider();
    if (m_phase == Phase::recording && mode == RecordingMode::toggle)
        stopRecordingAndProcess();
    else if (m_phase == Phase::idle)
        startRecording();
}

void RecordingFlowCoordinator::handleReleaseRequest() {
    // Stops a running recording whatever the mode.
    if (m_phase == Phase::recording)
        stopRecordingAndProcess();
}

void RecordingFlowCoordinator::startRecording() {
    AudioRecording& recorder = m_collaborators.audioRecorder;
    try {
        recorder.startRecording();
    } catch (...) {
        // The phase is still idle, so fail leaves it unchanged and no stream is opened or
        // discarded.
        fail(QStringLiteral("record_start"), std::current_exception());
        return;
    }
    // The recorder may call these callbacks after the coordinator is gone; the QPointer turns them
    // into no-ops.
    QPointer<RecordingFlowCoordinator> self(this);
    recorder.onSpeechActivityChanged = [self](bool speaking) {
        if (self && self->onSpeechActivityChanged)
            self->onSpeechActivityChanged(speaking);
    };
    recorder.onAudioLevelChanged = [self](float level) {
        if (self && self->onAudioLevelChanged)
            self->onAudioLevelChanged(level);
    };
    recorder.onCaptureInterrupted = [self] {
        if (self)
            self->handleCaptureInterrupted();
    };
    // Entering recording only after capture has started means beginStream opens a session only for
    // a real recording.
    setPhase(Phase::recording);
    setMenuBarState(MenuBarFlowState::recording());
}

// The microphone went away mid-recording: what was said so far is still a dictation.
void RecordingFlowCoordinator::handleCaptureInterrupted() {
    // An interruption that arrives after stop or cancel is ignored.
    if (m_phase != Phase::recording)
        return;
    m_log.info(QStringLiteral("flow_capture_interrupted"));
    stopRecordingAndProcess();
}

void RecordingFlowCoordinator::stopRecordingAndProcess() {
    // Cleared first, so that no level, activity or interruption callback reaches the coordinator
    // once it has left recording.
    clearRecorderCallbacks();
    setPhase(Phase::processing);
    setMenuBarState(MenuBarFlowState::processing());
    // The task passes a cancel token through every step; the destructor cancels it.
    m_dictationTask.start([this](CancelToken token) { return finishDictation(token); });
}

QCoro::Task<void> RecordingFlowCoordinator::finishDictation(CancelToken token) {
    QPointer<RecordingFlowCoordinator> self(this);
    const std::optional<QString> audioPath = co_await m_collaborators.audioRecorder.stopRecording();
    // With the coordinator gone nobody will upload the file, so it is removed.
    if (!self) {
        if (audioPath)
            cleanupTemporaryAudioFile(*audioPath);
        co_return;
    }
    if (!audioPath) {
        // The recorder broke off and its file went; the recogniser that heard it while it was said may
        // still have the words.
        const DictationInput input{QString(), std::nullopt, std::nullopt};
        // The empty path reaches the transcription step; if that fails, transcribeRecording
        // reports audio_missing instead of the cloud error.
        co_await runDictation(input, newRequestKey(), token);
        co_return;
    }
    // Only a peak strictly above the threshold counts as speech; a recording exactly at the
    // threshold is treated as silence.
    if (m_collaborators.audioRecorder.peakRMS() > silencePeakThreshold) {
        const QString requestKey = newRequestKey();
        const DictationInput input{*audioPath, std::nullopt, std::nullopt};
        co_await runDictation(input, requestKey, token);
        co_return;
    }
    // Silence is neither transcribed nor reported: the file goes and the flow returns quietly to
    // idle.
    cleanupTemporaryAudioFile(*audioPath);
    finishIdle();
    m_log.info(QStringLiteral("flow_skipped_silence"));
}

bool RecordingFlowCoordinator::retry(const RetryInput& input) {
    // A retry starts only from idle and only with something to work on, a recording path or a
    // transcript; otherwise it returns false and nothing changes.
    if (m_phase != Phase::idle || (input.audioPath.isEmpty() && !input.transcript))
        return false;
    m_log.info(QStringLiteral("flow_retry_started upload=%1").arg(input.transcript ? "no" : "yes"));
    setPhase(Phase::processing);
    setMenuBarState(MenuBarFlowState::processing());
    // The journal id travels as retryOf, so the outcome is recorded against the original entry; a
    // stored transcript makes runDictation skip the upload.
    DictationInput dictation{input.audioPath, input.transcript, input.id};
    m_dictationTask.start([this, dictation](CancelToken token) {
        return runDictation(dictation, newRequestKey(), token);
    });
    return true;
}

// The transcript, or nothing when the dictation ended here (cancelled, failed, or the coordinator gone).
QCoro::Task<std::optional<QString>> RecordingFlowCoordinator::transcribeRecording(DictationInput input,
                                                                                  QString requestKey,
                                                                                  CancelToken token) {
    QPointer<RecordingFlowCoordinator> self(this);
    QString transcript;
    std::exception_ptr transcribeError;
    bool cancelled = false;
    try {
        transcript = co_await m_collaborators.transcribe(input.audioPath, requestKey, token);
    } catch (const CancellationError&) {
        cancelled = true;
    } catch (...) {
        transcribeError = std::current_exception();
    }
    // A fresh recording is not needed once the upload is over, unless it failed or was stopped, and is kept
    // for a retry; a retried one stays with the journal until the retry lands.
    const bool kept = input.retryOf || ((transcribeError || cancelled) && self && m_collaborators.journal);
    if (!kept)
        cleanupTemporaryAudioFile(input.audioPath);
    if (!self)
        co_return std::nullopt;
    // Runs however the transcription ended, so a pending reconnecting notice never outlives it.
    hideReconnecting();
    if (cancelled) {
        keepCancelled(input, std::nullopt, QStringLiteral("transcribe"));
        co_return std::nullopt;
    }
    // An empty path on a first attempt means there was no file and nothing to keep, so no journal
    // entry is written.
    if (transcribeError && input.audioPath.isEmpty() && !input.retryOf) {
        fail(QStringLiteral("audio_missing"), std::make_exception_ptr(CoordinatorError()));
        co_return std::nullopt;
    }
    if (transcribeError) {
        // Journalled before fail so that the entry exists when the error is shown.
        keepFailure(input, std::nullopt, QStringLiteral("transcribe"));
        fail(QStringLiteral("transcribe"), transcribeError);
        co_return std::nullopt;
    }
    co_return transcript;
}

QCoro::Task<void> RecordingFlowCoordinator::runDictation(DictationInput input, QString requestKey,
                                                         CancelToken token) {
    QPointer<RecordingFlowCoordinator> self(this);
    // A retry that already has a transcript skips transcription.
    std::optional<QString> transcript = input.transcript;
    if (!transcript) {
        transcript = co_await transcribeRecording(input, requestKey, token);
        if (!transcript || !self)
            co_return;
    }

    // The output mode is read after transcription, so a change made during the upload applies to
    // this dictation.
    const ProcessingChoice choice = processingChoice(m_collaborators.outputModeProvider());
    QString text;
    try {
        text = co_await m_collaborators.process(*transcript, choice.mode, choice.sourceLanguage,
                                                choice.targetLanguage, token);
    } catch (const CancellationError&) {
        // A cancelled processing step keeps the transcript, so a retry skips the upload.
        if (self)
            keepCancelled(input, transcript, QStringLiteral("process"));
        co_return;
    } catch (...) {
        if (self) {
            keepFailure(input, transcript, QStringLiteral("process"));
            fail(QStringLiteral("process"), std::current_exception());
        }
        co_return;
    }
    if (!self)
        co_return;

    PasteResult result;
    try {
        result = co_await m_collaborators.pasteController.paste(text);
    } catch (...) {
        if (!self)
            co_return;
        const std::optional<PasteError> pasteError = pasteErrorOf(std::current_exception());
        // A password field is neither journalled nor reported as a failure.
        if (pasteError && pasteError->kind() == PasteError::Kind::passwordField) {
            refusePasswordField(*pasteError);
            co_return;
        }
        // Text left on the clipboard counts as landed there; otherwise the transcript is kept for
        // a retry. In both cases fail reports the paste error.
        if (pasteError && pasteError->textOnClipboard())
            journalLanded(text, false, input.retryOf);
        else
            keepFailure(input, transcript, QStringLiteral("paste"));
        fail(QStringLiteral("paste"), std::current_exception());
        co_return;
    }
    if (!self)
        co_return;

    journalLanded(text, result == PasteResult::directInsert, input.retryOf);
    // Any result other than a direct insert means the text may only be on the clipboard, so the
    // user is shown the saved notice and the keys to paste it by hand.
    if (result != PasteResult::directInsert) {
        m_log.info(QStringLiteral("flow_paste_unconfirmed result=%1").arg(rawValue(result)));
        if (m_collaborators.hud)
            m_collaborators.hud->showSaved();
        if (onPasteUnconfirmed)
            onPasteUnconfirmed(m_collaborators.pasteController.manualPasteKeys());
    }
    finishIdle();
    // Usage is announced only after a dictation that reached paste without an error.
    if (m_collaborators.notifications)
        m_collaborators.notifications->post(NotificationCenter::usageDidChange);
}

void RecordingFlowCoordinator::keepFailure(const DictationInput& input, const std::optional<QString>& transcript,
                                           const QString& operation) {
    if (!m_collaborators.journal)
        return;
    // When a transcript exists the audio path is stored empty, so a retry uses the transcript
    // alone; with no transcript the recording is kept instead.
    m_collaborators.journal->failed(transcript ? QString() : input.audioPath, transcript, operation, input.retryOf);
    m_log.info(QStringLiteral("flow_kept_for_retry step=%1 recording=%2")
                   .arg(operation, transcript ? QStringLiteral("no") : QStringLiteral("yes")));
}

// Stopped after recording (the notice closed, quitting, signing out): what was said is kept for a retry,
// not thrown away, and nothing is reported as a failure.
void RecordingFlowCoordinator::keepCancelled(const DictationInput& input, const std::optional<QString>& transcript,
                                             const QString& operation) {
    m_log.info(QStringLiteral("flow_dictation_cancelled step=%1").arg(operation));
    keepFailure(input, transcript, operation);
    // Unlike fail, this leaves no error on the menu bar or HUD.
    finishIdle();
}

void RecordingFlowCoordinator::journalLanded(const QString& text, bool inserted,
                                             const std::optional<QString>& retryOf) {
    // No journal means the landing is not recorded anywhere.
    if (m_collaborators.journal)
        m_collaborators.journal->landed(
            text, inserted ? DictationJournal::Landing::inserted : DictationJournal::Landing::clipboard, retryOf);
}

void RecordingFlowCoordinator::cancelRecording() {
    if (m_phase != Phase::recording)
        return;
    clearRecorderCallbacks();
    // Processing, not idle, until the recorder has stopped, so a new press cannot start a
    // recording before the file is gone; the task runs detached, not in m_dictationTask.
    setPhase(Phase::processing);
    startDetached(finishCancelledRecording(), LogCategory::Flow, QStringLiteral("recording_cancel"));
}

QCoro::Task<void> RecordingFlowCoordinator::finishCancelledRecording() {
    QPointer<RecordingFlowCoordinator> self(this);
    // The file is removed even when the coordinator is gone, since a cancelled recording is never
    // kept.
    const std::optional<QString> audioPath = co_await m_collaborators.audioRecorder.stopRecording();
    if (audioPath)
        cleanupTemporaryAudioFile(*audioPath);
    if (!self)
        co_return;
    finishIdle();
    m_log.info(QStringLiteral("flow_recording_cancelled"));
}

void RecordingFlowCoordinator::showReconnecting() {
    // At most one notice is pending, and it appears only after reconnectingDelay, so a quick
    // reconnect shows nothing.
    if (m_reconnectingShowTask)
        return;
    m_reconnectingShowTask = m_collaborators.clock.schedule(reconnectingDelay, [this] {
        if (onShowReconnecting)
            onShowReconnecting();
    });
}

void RecordingFlowCoordinator::hideReconnecting() {
    // Resets the pending notice and always calls onHideReconnecting, whether or not it was shown.
    m_reconnectingShowTask.reset();
    if (onHideReconnecting)
        onHideReconnecting();
}

void RecordingFlowCoordinator::fail(const QString& operation, std::exception_ptr error) {
    clearRecorderCallbacks();
    m_log.error(
        QStringLiteral("flow_%1_failed type=%2 detail=%3").arg(operation, typeNameOf(error), errorDetail(error)));
    // Sign-out is not shown as an error: the session handler and forcePing run, and the flow goes
    // idle.
    if (isSignedOutError(error)) {
        if (onSessionSignedOut)
            onSessionSignedOut();
        if (m_collaborators.forcePing)
            m_collaborators.forcePing();
        finishIdle();
        return;
    }
    setPhase(Phase::idle);
    const std::optional<PasteError> pasteError = pasteErrorOf(error);
    if (pasteError && pasteError->kind() == PasteError::Kind::accessibilityNotGranted) {
        setMenuBarState(MenuBarFlowState::accessibilityNeeded());
        if (onAccessibilityNeeded)
            onAccessibilityNeeded();
    } else {
        setMenuBarState(MenuBarFlowState::error(operation));
        // When the text is on the clipboard the error notice is not shown, because
        // reportUndeliveredText shows the saved notice instead.
        if (m_collaborators.hud && !(pasteError && pasteError->textOnClipboard()))
            m_collaborators.hud->showError();
    }
    if (pasteError)
        reportUndeliveredText(*pasteError);
}

// The text did not reach the focused application; the user is told where it is.
void RecordingFlowCoordinator::reportUndeliveredText(const PasteError& error) {
    // A failed clipboard write leaves nothing to point the user to, so it is only logged.
    if (!error.textOnClipboard()) {
        m_log.error(QStringLiteral("flow_text_lost reason=clipboard_write_failed"));
        return;
    }
    m_log.info(QStringLiteral("flow_text_saved_to_clipboard"));
    if (m_collaborators.hud)
        m_collaborators.hud->showSaved();
    if (onPasteUnconfirmed)
        onPasteUnconfirmed(m_collaborators.pasteController.manualPasteKeys());
}

// What was said for a password field is neither typed there nor kept: it waits on the clipboard, and the
// user is told why.
void RecordingFlowCoordinator::refusePasswordField(const PasteError& error) {
    m_log.info(QStringLiteral("flow_paste_refused reason=password_field clipboard=%1")
                   .arg(error.textOnClipboard() ? QStringLiteral("yes") : QStringLiteral("no")));
    if (m_collaborators.hud)
        m_collaborators.hud->showSaved();
    if (onPasswordFieldRefused)
        onPasswordFieldRefused();
    finishIdle();
}

// Example: a PasteError of kind pasteChordFailed gives "paste_chord_failed"; any type other than
// CloudError or PasteError gives "unknown".
QString RecordingFlowCoordinator::errorDetail(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const CloudError& cloudError) {
        return cloudErrorDetail(cloudError);
    } catch (const PasteError& pasteError) {
        switch (pasteError.kind()) {
        case PasteError::Kind::accessibilityNotGranted:
            return QStringLiteral("accessibility_not_granted");
        case PasteError::Kind::clipboardWriteFailed:
            return QStringLiteral("clipboard_write_failed");
        case PasteError::Kind::pasteChordFailed:
            return QStringLiteral("paste_chord_failed");
        case PasteError::Kind::passwordField:
            return QStringLiteral("password_field");
        }
        return QStringLiteral("unknown");
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

bool RecordingFlowCoordinator::isSignedOutError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const CloudError& cloudError) {
        // Only a missing token or an auth error counts as signed out; any other error is reported
        // as a failure.
        return cloudError.kind() == CloudError::Kind::missingToken || cloudError.kind() == CloudError::Kind::authError;
    } catch (...) {
        return false;
    }
}

QString RecordingFlowCoordinator::newRequestKey() {
    // A fresh random UUID in upper case without braces, one for each transcription attempt,
    // retries included.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void RecordingFlowCoordinator::finishIdle() {
    setPhase(Phase::idle);
    setMenuBarState(MenuBarFlowState::idle());
}

void RecordingFlowCoordinator::setPhase(Phase phase) {
    const Phase previous = std::exchange(m_phase, phase);
    // Setting the same phase again has no effect: no second beginStream or discardStream and no
    // callback.
    if (previous == phase)
        return;
    // Entering processing leaves the stream alone, so transcription after stop can still finish
    // it; entering idle discards whatever is left.
    if (phase == Phase::recording)
        m_collaborators.beginStream();
    else if (phase == Phase::idle)
        m_collaborators.discardStream();
    if (onPhaseChange)
        onPhaseChange(phase);
}

void RecordingFlowCoordinator::setMenuBarState(const MenuBarFlowState& state) {
    // The provider is optional and may return null, in which case the state is dropped.
    if (MenuBarControlling* menuBar = m_collaborators.menuBarProvider ? m_collaborators.menuBarProvider() : nullptr)
        menuBar->setFlowState(state);
}

void RecordingFlowCoordinator::clearRecorderCallbacks() {
    m_collaborators.audioRecorder.onSpeechActivityChanged = nullptr;
    m_collaborators.audioRecorder.onAudioLevelChanged = nullptr;
    m_collaborators.audioRecorder.onCaptureInterrupted = nullptr;
}

void RecordingFlowCoordinator::cleanupTemporaryAudioFile(const QString& path) {
    // Missing files are skipped, so calling this twice for the same path does nothing more.
    if (QFile::exists(path))
        QFile::remove(path);
}

} // namespace parlanote
