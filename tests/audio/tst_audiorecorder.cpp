/*
 * Drives AudioRecorder over a fake input that plays scripted sounds, and over real FFmpeg objects
 * behind a factory that can swap in a converter yielding nothing. It also uses a microphone
 * authorizer that can be switched between granted and denied, and temporary app paths. Each test
 * starts recording, lets the fake input play everything, then runs the stop task to completion.
 * The checks cover the trimmed file's length, name and permissions, the level and speech
 * callbacks, and the errors and states after failing starts, broken capture and a stop without any
 * recording.
 */
#include "core/audio/AudioRecorder.h"
#include "core/system/MicrophoneAuthorizer.h"
#include "platform/linux/FfmpegAudio.h"
#include "support/FakeAudioInput.h"
#include "support/TaskRunner.h"
#include "support/TempAppPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>
#include <atomic>

using namespace parlanote;
using namespace parlanote::test;

namespace {

class FixedMicrophone final : public MicrophoneAuthorizer {
public:
    // The answer follows granted at each call, so a test can revoke permission between two starts.
    Status status() override { return granted ? Status::authorized : Status::denied; }
    bool granted = true;
};

// The real FFmpeg objects, but a converter that can be made to produce nothing.
class ScriptedFactory final : public AudioFactory {
public:
    std::unique_ptr<AudioConverter> makeConverter(AudioInput::Format input) override {
        if (!silentConverter)
            return real.makeConverter(input);
        struct Silent final : AudioConverter {
            // Reports zero frames for every block and never writes to the output vector.
            int convert(const float*, int, std::vector<float>&) override { return 0; }
        };
        return std::make_unique<Silent>();
    }
    std::unique_ptr<AudioFileWriter> makeWriter(const QString& path) override { return real.makeWriter(path); }
    std::shared_ptr<AudioFileReader> reader() override { return real.reader(); }

    FfmpegAudioFactory real;
    bool silentConverter = false;
};

// A recorder over a fake microphone; the capture thread's clock advances one block per block.
struct Recording {
    explicit Recording(AudioInput::Format format = {48000, 2})
        : input(format) {
        // One block's duration, e.g. 1024 / 48000 ≈ 21.3 ms; each call to mediaTime moves the
        // clock forward by one block, so time follows the audio played rather than the wall clock.
        const double blockSeconds = 1024.0 / format.sampleRate;
        recorder.mediaTime = [this, blockSeconds] { return ++blocksSeen * blockSeconds; };
        recorder.onAudioLevelChanged = [this](float) {
            ++levelReports;
            // Set if any level or speech callback ever runs on a thread other than the
            // application's; the tests expect it to stay false.
            offMainThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
        };
        recorder.onSpeechActivityChanged = [this](bool speaking) {
            speech << speaking;
            offMainThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
        };
    }
    void playAll() {
        // Waits until the fake input has delivered every scripted sound, then runs pending events
        // so anything posted to the main thread arrives before the checks.
        input.waitUntilPlayed();
        QCoreApplication::processEvents();
    }
    QString errorText(const std::function<void()>& action) {
        try {
            action();
        } catch (const AudioRecorder::AudioRecorderError& error) {
            return error.description();
        }
        return QStringLiteral("no error");
    }

    FakeAudioInput input;
    ScriptedFactory factory;
    FixedMicrophone microphone;
    TempAppPaths paths;
    // Declared after its dependencies, so it is built after them and destroyed before them.
    AudioRecorder recorder{input, factory, microphone, paths};
    // Atomic because mediaTime advances it on the capture thread.
    std::atomic<int> blocksSeen = 0;
    int levelReports = 0;
    QList<bool> speech;
    bool offMainThread = false;
};

} // namespace

class AudioRecorderTest : public QObject {
    Q_OBJECT

private slots:
    void recordsAndTrimsTheTrailingSilence_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("48 kHz stereo") << 48000 << 2;
        QTest::newRow("44.1 kHz mono") << 44100 << 1;
    }

    void recordsAndTrimsTheTrailingSilence() {
        QFETCH(int, rate);
        QFETCH(int, channels);
        Recording r({rate, channels});
        // 1.5 s of sound at 0.2, then 2 s of silence: 3.5 s in all.
        r.input.addSound(1.5, 0.2f);
        r.input.addSound(2.0, 0.0f);
        r.recorder.startRecording();
        QCOMPARE(r.recorder.state(), AudioRecorder::State::recording);
        r.playAll();
        const std::optional<QString> file = runTask(r.recorder.stopRecording());

        QVERIFY(file);
        QCOMPARE(r.recorder.state(), AudioRecorder::State::ready);
        QCOMPARE(r.paths.recordings(), QStringList{QFileInfo(*file).fileName()});
        QVERIFY(QFileInfo(*file).fileName().startsWith("parlanote_"));
        QCOMPARE(QFile::permissions(*file), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                                QFileDevice::WriteUser); // 0600
        // The speech ends with the last loud block, about 1.5 s in; 100 ms of silence stay.
        const qint64 length = r.factory.reader()->lengthInFrames(*file);
        // At 16000 frames a second, 1.5 s of speech is 24000 frames, and the kept 100 ms add 1600;
        // the 400-frame tolerance is 25 ms.
        QVERIFY2(std::abs(length - (24000 + 1600)) <= 400, qPrintable(QString::number(length)));
        QVERIFY(std::abs(r.recorder.peakRMS() - 0.2f) < 0.01f);
        QCOMPARE(r.recorder.lastRecordingAudioRmsBucket(), std::optional<QString>("loud"));

        // 3.5 s of blocks: at most one level report per 0.083 s, at least one per 0.1 s (the first block
        // due after 0.083 s); speech starting and ending once.
        QVERIFY2(r.levelReports >= 35 && r.levelReports <= 43, qPrintable(QString::number(r.levelReports)));
        QCOMPARE(r.speech, (QList<bool>{true, false}));
        QVERIFY(!r.offMainThread);

        // Deleting removes the file, leaving the recordings folder empty.
        r.recorder.deleteCurrentRecording();
        QVERIFY(r.paths.recordings().isEmpty());
    }

    void recordingWithoutTrailingSilenceStaysWhole() {
        Recording r;
        r.input.addSound(1.0, 0.2f);
        r.recorder.startRecording();
        r.playAll();
        const auto file = runTask(r.recorder.stopRecording());
        // One second is 16000 frames, and there is no trailing silence to cut.
        QVERIFY(std::abs(r.factory.reader()->lengthInFrames(*file) - 16000) <= 400);
    }

    void converterYieldingNothingEndsTheRecording() {
        Recording r;
        int interruptions = 0;
        r.recorder.onCaptureInterrupted = [&] { ++interruptions; };
        r.factory.silentConverter = true;
        r.input.addSound(0.5, 0.2f);
        r.recorder.startRecording();
        r.playAll();
        // The recording ends on its own after the converter yields nothing, so this polls until it
        // has stopped.
        QTRY_VERIFY(!r.recorder.isRecording());
        QCOMPARE(interruptions, 1);
        QCOMPARE(r.recorder.state(), AudioRecorder::State::idle);
        QVERIFY(r.paths.recordings().isEmpty());
        // Nothing was kept, so stopping yields no file.
        QCOMPARE(runTask(r.recorder.stopRecording()), std::nullopt);
    }

    // The microphone went away: what was captured until then is kept and handed over at stop.
    void brokenCaptureKeepsWhatWasRecorded() {
        Recording r;
        int interruptions = 0;
        r.recorder.onCaptureInterrupted = [&] { ++interruptions; };
        r.input.failAfterPlaying = true;
        r.input.addSound(0.5, 0.2f);
        r.recorder.startRecording();
        r.playAll();
        QTRY_COMPARE(interruptions, 1);
        const auto file = runTask(r.recorder.stopRecording());
        QVERIFY(file);
        // Half a second is 8000 frames; whatever was captured before the failure is kept.
        QVERIFY(std::abs(r.factory.reader()->lengthInFrames(*file) - 8000) <= 1100);
        r.recorder.deleteCurrentRecording();
        QVERIFY(r.paths.recordings().isEmpty());
    }

    void startFailures() {
        Recording r;
        r.input.addSound(5.0, 0.1f);
        r.recorder.startRecording();
        // The first recording keeps running; the second start only throws.
        QCOMPARE(r.errorText([&] { r.recorder.startRecording(); }),
                 QStringLiteral("AudioRecorder is already recording."));
        r.microphone.granted = false;
        // The recorder is still recording here, yet the permission error comes back, so permission
        // is checked before the already-recording rule.
        QCOMPARE(r.errorText([&] { r.recorder.startRecording(); }),
                 QStringLiteral("Microphone permission is not granted."));
        r.microphone.granted = true;
        // Stopping returns the recorder to idle, so the following failures come from a fresh
        // start.
        runTask(r.recorder.stopRecording());

        r.paths.unusable = true;
        // Without a folder for recordings no output file can be made; the start fails and the
        // state stays idle.
        QCOMPARE(r.errorText([&] { r.recorder.startRecording(); }),
                 QStringLiteral("Failed to create output m4a file: no private folder for recordings"));
        QCOMPARE(r.recorder.state(), AudioRecorder::State::idle);
        r.paths.unusable = false;

        // The input refuses to start; no recording is left behind in the folder.
        r.input.failStart = true;
        QCOMPARE(r.errorText([&] { r.recorder.startRecording(); }),
                 QStringLiteral("Failed to start audio engine: device busy"));
        QVERIFY(!r.recorder.isRecording());
        QVERIFY(r.paths.recordings().isEmpty());
    }

    void stopWithoutRecordingChangesNothing() {
        Recording r;
        // A stop from idle yields no file and leaves the state idle.
        QCOMPARE(runTask(r.recorder.stopRecording()), std::nullopt);
        QCOMPARE(r.recorder.state(), AudioRecorder::State::idle);
    }
};

QTEST_GUILESS_MAIN(AudioRecorderTest)
#include "tst_audiorecorder.moc"
