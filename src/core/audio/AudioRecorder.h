#pragma once

#include "core/audio/AudioLevel.h"
#include "core/audio/AudioRecording.h"
#include "core/audio/RmsSample.h"
#include "core/audio/SpeechActivityDetector.h"
#include "core/support/Error.h"

#include <QMutex>
#include <QObject>
#include <atomic>
#include <memory>
#include <vector>

namespace parlanote {

class AppPaths;
class AudioConverter;
class AudioFactory;
class AudioFileReader;
class AudioFileWriter;
class AudioInput;
class MicrophoneAuthorizer;

// Records the microphone for one dictation at a time: every captured block is converted to 16 kHz mono,
// appended to a private AAC file and measured; stopping trims the trailing silence on a worker thread.
// Main thread, except processInputBuffer, which runs on the capture thread under the io lock.
class AudioRecorder : public QObject, public AudioRecording {
    Q_OBJECT

public:
    enum class State { idle, recording, ready };

    class AudioRecorderError : public Error {
    public:
        enum class Kind {
            outputFileCreationFailed,
            engineStartFailed,
            microphonePermissionDenied,
            alreadyRecording,
            converterCreationFailed
        };
        explicit AudioRecorderError(Kind kind, QString cause = {})
            : m_kind(kind)
            , m_cause(std::move(cause)) {}
        Kind kind() const { return m_kind; }
        QString typeName() const override { return QStringLiteral("AudioRecorderError"); }
        QString description() const override;

    private:
        Kind m_kind;
        QString m_cause;
    };

    static constexpr double levelReportInterval = 0.083; // seconds
    static constexpr qint64 bucketFrameLimit = 100000;   // 6.25 s at 16 kHz

    AudioRecorder(AudioInput& input, AudioFactory& audio, MicrophoneAuthorizer& microphone, AppPaths& paths,
                  QObject* parent = nullptr);
    ~AudioRecorder() override;

    void startRecording() override;
    QCoro::Task<std::optional<QString>> stopRecording() override;
    float peakRMS() const override { return m_peakRMS.load(); }
    std::optional<QString> lastRecordingAudioRmsBucket() const override;
    // Deletes the current and the last recording's files; does nothing while recording.
    void deleteCurrentRecording();

    State state() const { return m_state; }
    bool isRecording() const { return m_isRecording; }

    // "quiet", "normal" or "loud" from the first 6.25 s of the timeline; none when it is empty.
    static std::optional<QString> computeAudioRmsBucket(const RmsTimeline& samples);
    // The file to upload: the trimmed recording, or the untrimmed one when nothing is cut or trimming fails.
    static QString trimSilenceBestEffort(const QString& original, const RmsTimeline& samples, AudioFileReader& reader,
                                         const QString& outputDirectory);

    // The capture thread's clock for throttling level reports, in seconds (replaceable by tests).
    std::function<double()> mediaTime;

    // Main thread: each block of the recording as written to the file (16 kHz mono), while recording, for
    // whoever recognises the speech as it comes. Set before startRecording().
    std::function<void(std::vector<float>)> onConvertedAudio;

signals:
    void stateChanged();

private:
    void processInputBuffer(const float* samples, int frames);    // capture thread
    void writeBlock(const float* samples, int frames, float rms); // capture thread, io lock held
    void handleRuntimeRecordingError();
    void handleCaptureInterrupted();
    void stopRecordingDueToError();
    void setState(State state);
    void resetCaptureState();

    AudioInput& m_input;
    AudioFactory& m_audio;
    MicrophoneAuthorizer& m_microphone;
    AppPaths& m_paths;

    // Guarded by m_ioLock, shared with the capture thread.
    mutable QMutex m_ioLock;
    std::unique_ptr<AudioConverter> m_converter;
    std::unique_ptr<AudioFileWriter> m_outputFile;
    std::optional<QString> m_currentTempPath;
    std::optional<QString> m_lastCompletedPath;
    qint64 m_totalFramesWritten = 0;
    RmsTimeline m_rmsTimeline;
    std::optional<QString> m_lastRecordingAudioRmsBucket;
    std::vector<float> m_converted;
    bool m_captureFailed = false;
    bool m_forwardConverted = false;

    // Capture thread while recording; reset only while capture is stopped.
    int m_channels = 1;
    std::atomic<float> m_peakRMS = 0;
    SpeechActivityDetector m_speechDetector;
    AudioLevelEnvelope m_audioLevelEnvelope;
    double m_lastAudioLevelDispatch = 0;

    // Main thread.
    bool m_isRecording = false;
    State m_state = State::idle;
};

} // namespace parlanote
