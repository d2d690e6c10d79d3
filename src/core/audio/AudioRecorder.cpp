/*
 * Drives one dictation recording from microphone to file. startRecording checks permission, builds
 * the converter and writer, and starts capture. processInputBuffer then runs per block on the
 * capture thread: it measures level and speech, and hands the block under m_ioLock to writeBlock,
 * which converts it, appends it to the file and extends the RMS timeline. Anything the capture
 * thread needs done on the main thread, whether callbacks, error stops or interruptions, is posted
 * through MainQueue. stopRecording finishes the file, grades its loudness from the timeline and
 * trims silence on a worker; stopRecordingDueToError and deleteCurrentRecording discard the files
 * instead.
 */
#include "core/audio/AudioRecorder.h"

#include "core/audio/SilenceTrimmer.h"
#include "core/support/Logger.h"
#include "core/support/MainQueue.h"
#include "core/system/AppPaths.h"
#include "core/system/AudioFactory.h"
#include "core/system/MicrophoneAuthorizer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <cmath>
#include <qcoro/qcorofuture.h>

namespace parlanote {

namespace {

// Rate of the converted file; it turns frame counts into milliseconds in the trim report, e.g.
// 32000 frames → 2000 ms.
constexpr int fileRate = 16000;

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Reads only the first channel of interleaved samples, stepping by the channel count. Zero frames
// divide by 1 and give 0 rather than NaN.
float firstChannelRms(const float* samples, int frames, int channels) {
    double sumOfSquares = 0;
    for (int i = 0; i < frames; ++i) {
        const float sample = samples[std::size_t(i) * std::size_t(channels)];
        sumOfSquares += double(sample) * double(sample);
    }
    return float(std::sqrt(sumOfSquares / double(std::max(frames, 1))));
}

// Deletes files one by one; stops at the first that will not go, printing why.
void deleteFiles(const QList<QString>& paths, const char* failureLine) {
    for (const QString& path : paths) {
        QFile file(path);
        if (file.exists() && !file.remove()) {
            printDiagnostic(QString::fromLatin1(failureLine) + file.errorString());
            return;
        }
    }
}

} // namespace

QString AudioRecorder::AudioRecorderError::description() const {
    switch (m_kind) {
    case Kind::outputFileCreationFailed:
        return QStringLiteral("Failed to create output m4a file: ") + m_cause;
    case Kind::engineStartFailed:
        return QStringLiteral("Failed to start audio engine: ") + m_cause;
    case Kind::microphonePermissionDenied:
        return QCoreApplication::translate("parlanote::AudioRecorder", "Microphone permission is not granted.");
    case Kind::alreadyRecording:
        return QCoreApplication::translate("parlanote::AudioRecorder", "AudioRecorder is already recording.");
    case Kind::converterCreationFailed:
        return QCoreApplication::translate("parlanote::AudioRecorder",
                                           "Failed to create audio converter for 16kHz mono PCM.");
    }
    return {};
}

// mediaTime defaults to the steady clock, which never goes backwards, so the level throttle's time
// differences stay non-negative.
AudioRecorder::AudioRecorder(AudioInput& input, AudioFactory& audio, MicrophoneAuthorizer& microphone, AppPaths& paths,
                             QObject* parent)
    : QObject(parent)
    , mediaTime(steadySeconds)
    , m_input(input)
    , m_audio(audio)
    , m_microphone(microphone)
    , m_paths(paths) {}

// Nothing the user said outlives the recorder.
AudioRecorder::~AudioRecorder() {
    // Capture is stopped first; then the writer is released under the lock the capture path takes,
    // and only after that are the files removed.
    if (m_isRecording)
        m_input.stop();
    QMutexLocker lock(&m_ioLock);
    m_outputFile.reset();
    for (const auto& path : {m_currentTempPath, m_lastCompletedPath}) {
        if (path)
            QFile::remove(*path);
    }
}

void AudioRecorder::startRecording() {
    using Kind = AudioRecorderError::Kind;
    if (m_microphone.status() != MicrophoneAuthorizer::Status::authorized)
        throw AudioRecorderError(Kind::microphonePermissionDenied);
    if (m_isRecording)
        throw AudioRecorderError(Kind::alreadyRecording);

    // The format and converter are built before deleteCurrentRecording, so a failure here leaves
    // the previous recording's files in place.
    AudioInput::Format format;
    std::unique_ptr<AudioConverter> converter;
    try {
        format = m_input.inputFormat();
        converter = m_audio.makeConverter(format);
    } catch (const std::exception& error) {
        throw AudioRecorderError(Kind::engineStartFailed, QString::fromUtf8(error.what()));
    }
    if (!converter)
        throw AudioRecorderError(Kind::converterCreationFailed);

    deleteCurrentRecording();
    const QString folder = m_paths.recordingsDirectory();
    // An empty folder would put the file at the filesystem root ("/parlanote_…"), so it is
    // refused.
    if (folder.isEmpty())
        throw AudioRecorderError(Kind::outputFileCreationFailed, QStringLiteral("no private folder for recordings"));
    const QString path = folder + QStringLiteral("/parlanote_") +
                         QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".m4a");
    std::unique_ptr<AudioFileWriter> writer;
    try {
        writer = m_audio.makeWriter(path);
    } catch (const std::exception& error) {
        // A writer that throws may have left a partial file behind.
        QFile::remove(path);
        throw AudioRecorderError(Kind::outputFileCreationFailed, QString::fromUtf8(error.what()));
    }

    {
        QMutexLocker lock(&m_ioLock);
        m_converter = std::move(converter);
        m_outputFile = std::move(writer);
        m_currentTempPath = path;
        m_totalFramesWritten = 0;
        m_rmsTimeline.clear();
        m_lastRecordingAudioRmsBucket.reset();
        m_captureFailed = false;
        // Whether to forward blocks is decided once here, so a callback set after startRecording
        // is not used for this recording.
        m_forwardConverted = bool(onConvertedAudio);
    }
    // At least 1, so the stride in firstChannelRms is never zero or negative.
    m_channels = std::max(1, format.channels);
    m_peakRMS = 0;
    m_speechDetector = SpeechActivityDetector();
    resetCaptureState();

    try {
        m_input.start([this](const float* samples, int frames) { processInputBuffer(samples, frames); },
                      [this](const QString& reason) {
                          printDiagnostic(QStringLiteral("AudioRecorder capture error: ") + reason);
                          // The capture thread only posts. handleCaptureInterrupted runs later on
                          // the main thread, after startRecording has returned and set
                          // m_isRecording.
                          MainQueue::post(this, [this] { handleCaptureInterrupted(); });
                      });
    } catch (const std::exception& error) {
        // Undoes everything set above, so a failed start leaves no file, no converter and the idle
        // state.
        m_input.stop();
        QMutexLocker lock(&m_ioLock);
        m_outputFile.reset();
        QFile::remove(path);
        m_currentTempPath.reset();
        m_lastCompletedPath.reset();
        m_converter.reset();
        m_rmsTimeline.clear();
        lock.unlock();
        resetCaptureState();
        m_isRecording = false;
        setState(State::idle);
        throw AudioRecorderError(Kind::engineStartFailed, QString::fromUtf8(error.what()));
    }
    m_isRecording = true;
    setState(State::recording);
}

void AudioRecorder::resetCaptureState() {
    m_audioLevelEnvelope.value = 0;
    m_lastAudioLevelDispatch = 0;
}

void AudioRecorder::processInputBuffer(const float* samples, int frames) {
    const float rms = firstChannelRms(samples, frames, m_channels);
    // The load and the store are separate steps; this tracks the maximum because the capture
    // thread is the only writer while recording.
    if (rms > m_peakRMS.load())
        m_peakRMS = rms;
    if (m_speechDetector.process(rms)) {
        // Copied by value, because the detector keeps changing on the capture thread before the
        // post runs.
        const bool speaking = m_speechDetector.isSpeaking;
        MainQueue::post(this, [this, speaking] {
            if (onSpeechActivityChanged)
                onSpeechActivityChanged(speaking);
        });
    }
    m_audioLevelEnvelope.ingest(rms);
    const double now = mediaTime();
    // Throttles level posts to one per 0.083 s. Starting from 0, the first block always posts.
    // After a post at t=10.00, blocks at 10.05 and 10.15 are skipped, while 10.10 and 10.20 post.
    if (now - m_lastAudioLevelDispatch >= levelReportInterval) {
        m_lastAudioLevelDispatch = now;
        const float level = m_audioLevelEnvelope.value;
        MainQueue::post(this, [this, level] {
            if (onAudioLevelChanged)
                onAudioLevelChanged(level);
        });
    }
    // Only the file write needs the lock. After a capture failure, blocks are still measured but
    // no longer written.
    QMutexLocker lock(&m_ioLock);
    if (m_converter && m_outputFile && !m_captureFailed)
        writeBlock(samples, frames, rms);
}

void AudioRecorder::writeBlock(const float* samples, int frames, float rms) {
    // The buffer is reused across blocks, so it is cleared here and copied before posting.
    m_converted.clear();
    int converted = 0;
    try {
        converted = m_converter->convert(samples, frames, m_converted);
    } catch (const std::exception& error) {
        printDiagnostic(QStringLiteral("AudioRecorder conversion error: ") + QString::fromUtf8(error.what()));
        m_captureFailed = true;
        handleRuntimeRecordingError();
        return;
    }
    // A block that converts to nothing counts as a failure, the same as a throw.
    if (converted == 0) {
        m_captureFailed = true;
        handleRuntimeRecordingError();
        return;
    }
    try {
        m_outputFile->write(m_converted.data(), converted);
    } catch (const std::exception& error) {
        printDiagnostic(QStringLiteral("AudioRecorder write error: ") + QString::fromUtf8(error.what()));
        m_captureFailed = true;
        handleRuntimeRecordingError();
        return;
    }
    // Timeline entries are in converted frames: two 1600-frame blocks start at 0 and 1600,
    // matching positions in the file that trimming reads.
    m_rmsTimeline.append(RmsSample{m_totalFramesWritten, quint32(converted), rms});
    m_totalFramesWritten += converted;
    // The capture thread only hands the block over; the main thread does the rest.
    if (m_forwardConverted)
        MainQueue::post(this, [this, block = std::vector<float>(m_converted.begin(), m_converted.begin() + converted)] {
            if (onConvertedAudio)
                onConvertedAudio(block);
        });
}

void AudioRecorder::handleRuntimeRecordingError() {
    // Runs on the capture thread with m_ioLock held. stopRecordingDueToError takes that lock, so
    // calling it directly would block on the non-recursive mutex; it is posted instead.
    MainQueue::post(this, [this] { stopRecordingDueToError(); });
}

// The file written so far is intact: it stays for stopRecording() to finish and hand over.
void AudioRecorder::handleCaptureInterrupted() {
    // A post that arrives after a stop or an error stop does nothing.
    if (!m_isRecording)
        return;
    m_input.stop();
    if (onCaptureInterrupted)
        onCaptureInterrupted();
}

// The file cannot be trusted any more: it goes, and the listener's stop then finds no file.
void AudioRecorder::stopRecordingDueToError() {
    // Several failures can post this; once the first has run, later ones only reaffirm idle.
    if (!m_isRecording) {
        setState(State::idle);
        return;
    }
    m_input.stop();
    QList<QString> doomed;
    {
        QMutexLocker lock(&m_ioLock);
        for (const auto& path : {m_currentTempPath, m_lastCompletedPath}) {
            if (path)
                doomed.append(*path);
        }
        m_outputFile.reset();
        m_currentTempPath.reset();
        m_lastCompletedPath.reset();
        m_converter.reset();
        m_rmsTimeline.clear();
    }
    resetCaptureState();
    // Files are deleted after the lock is released, so the capture path never waits on disk
    // removal.
    deleteFiles(doomed, "AudioRecorder runtime cleanup error: ");
    m_isRecording = false;
    setState(State::idle);
    if (onCaptureInterrupted)
        onCaptureInterrupted();
}

QCoro::Task<std::optional<QString>> AudioRecorder::stopRecording() {
    if (!m_isRecording)
        co_return std::nullopt;
    m_input.stop();

    std::optional<QString> path;
    RmsTimeline timeline;
    {
        QMutexLocker lock(&m_ioLock);
        // Taking the path out under the lock means neither a second stop nor
        // deleteCurrentRecording can reach this file while it is finished and trimmed.
        path = std::exchange(m_currentTempPath, std::nullopt);
        timeline = m_rmsTimeline;
        // Graded from the timeline as recorded, before finishing, so the bucket is set even when
        // finishing fails.
        m_lastRecordingAudioRmsBucket = computeAudioRmsBucket(timeline);
        try {
            if (m_outputFile)
                m_outputFile->finish();
        } catch (const std::exception& error) {
            // An unfinished file cannot be played: it is no recording.
            printDiagnostic(QStringLiteral("AudioRecorder write error: ") + QString::fromUtf8(error.what()));
            if (path)
                QFile::remove(*path);
            path.reset();
        }
        m_outputFile.reset();
        m_converter.reset();
    }
    resetCaptureState();
    m_isRecording = false;
    if (!path) {
        setState(State::idle);
        co_return std::nullopt;
    }

    // The worker gets copies of the path, timeline and folder plus a shared reader, so it never
    // touches the recorder. The QPointer tells afterwards whether the recorder survived.
    QPointer<AudioRecorder> self(this);
    const QString original = *path;
    const std::shared_ptr<AudioFileReader> reader = m_audio.reader();
    const QString folder = QFileInfo(original).path();
    // Named locals: g++ 12 destroys the captures of a lambda temporary inside co_await twice.
    QFuture<QString> trimming = QtConcurrent::run(
        [original, timeline, reader, folder] { return trimSilenceBestEffort(original, timeline, *reader, folder); });
    const QString result = co_await trimming;
    // A recorder destroyed meanwhile never learned this path, so its destructor could not remove
    // the file; it is removed here.
    if (!self) {
        QFile::remove(result);
        co_return std::nullopt;
    }
    {
        QMutexLocker lock(&m_ioLock);
        // Recorded so the next start, deleteCurrentRecording or the destructor removes it.
        m_lastCompletedPath = result;
    }
    setState(State::ready);
    co_return result;
}

std::optional<QString> AudioRecorder::lastRecordingAudioRmsBucket() const {
    QMutexLocker lock(&m_ioLock);
    return m_lastRecordingAudioRmsBucket;
}

void AudioRecorder::deleteCurrentRecording() {
    if (m_isRecording)
        return;
    QList<QString> doomed;
    {
        QMutexLocker lock(&m_ioLock);
        // Both paths are cleared under the lock; their files are deleted after it is released.
        for (auto* path : {&m_currentTempPath, &m_lastCompletedPath}) {
            if (*path)
                doomed.append(**path);
            path->reset();
        }
    }
    deleteFiles(doomed, "AudioRecorder delete error: ");
    setState(State::idle);
}

void AudioRecorder::setState(State state) {
    // Emits only on a real change; setting idle while already idle is silent.
    if (std::exchange(m_state, state) != state)
        emit stateChanged();
}

std::optional<QString> AudioRecorder::computeAudioRmsBucket(const RmsTimeline& samples) {
    double sum = 0;
    qint64 total = 0;
    for (const RmsSample& sample : samples) {
        // Each block counts only up to the 100000-frame cap: blocks of 60000 and 60000 frames
        // contribute 60000 and 40000.
        const qint64 n = std::min<qint64>(sample.frameCount, bucketFrameLimit - total);
        sum += double(sample.rms) * double(sample.rms) * double(n);
        total += n;
        if (total >= bucketFrameLimit)
            break;
    }
    if (total == 0)
        return std::nullopt;
    // The frame-weighted mean square is rooted and scaled to 16-bit sample units. A steady rms of
    // 0.01 gives 327.68, which grades as normal; quiet means rms below about 0.0061 (200/32768).
    const double level = std::sqrt(sum / double(total)) * 32768.0;
    if (level < 200)
        return QStringLiteral("quiet");
    if (level < 2000)
        return QStringLiteral("normal");
    return QStringLiteral("loud");
}

QString AudioRecorder::trimSilenceBestEffort(const QString& original, const RmsTimeline& samples,
                                             AudioFileReader& reader, const QString& outputDirectory) {
    qint64 totalFrames = 0;
    try {
        totalFrames = reader.lengthInFrames(original);
    } catch (const std::exception& error) {
        printDiagnostic(QStringLiteral("SilenceTrimmer probe failed: ") + QString::fromUtf8(error.what()) +
                        QStringLiteral(" \u2014 using untrimmed audio"));
        return original;
    }
    // No window means nothing to cut, so the original is used as it is.
    const auto window = SilenceTrimmer::computeTrimWindow(samples, totalFrames, fileRate);
    if (!window)
        return original;
    QString trimmed;
    try {
        trimmed = SilenceTrimmer::writeTrimmedFile(original, *window, reader, outputDirectory);
    } catch (const SilenceTrimmerError& error) {
        printDiagnostic(QStringLiteral("SilenceTrimmer write failed: ") + error.description() +
                        QStringLiteral(" \u2014 using untrimmed audio"));
        return original;
    }
    const qint64 trimmedFrames = window->endFrame - window->startFrame;
    // Durations are computed from frames at 16 kHz, so 48000 frames prints 3000ms.
    printDiagnostic(QStringLiteral("silence_trim: original=%1ms/%2B trimmed=%3ms/%4B")
                        .arg(totalFrames * 1000 / fileRate)
                        .arg(QFileInfo(original).size())
                        .arg(trimmedFrames * 1000 / fileRate)
                        .arg(QFileInfo(trimmed).size()));
    // The original is removed only once a trimmed file exists, so exactly one file is handed over.
    QFile::remove(original);
    return trimmed;
}

} // namespace parlanote
