// Runs under scripts/with-pulseaudio: a private sound server whose default source "vmic" hears what is
// played to "mic_in".
#include "core/audio/AudioRecorder.h"
#include "platform/linux/FfmpegAudio.h"
#include "platform/linux/PulseAudioInput.h"
#include "support/TaskRunner.h"
#include "support/TempAppPaths.h"
#include "support/TestSpeech.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <atomic>

using namespace parlanote;
using namespace parlanote::test;

namespace {

// pactl against the private server; the module's index, or -1.
int loadModule(const QStringList& arguments) {
    QProcess pactl;
    pactl.start("pactl", QStringList{"load-module"} + arguments);
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0)
        return -1;
    return pactl.readAllStandardOutput().trimmed().toInt();
}

bool unloadModule(int index) {
    return QProcess::execute("pactl", {"unload-module", QString::number(index)}) == 0;
}

// Records while the speech plays into a sink; the recording's loudest moment.
float peakWhilePlaying(AudioRecorder& recorder, const QString& speech, const QString& sink) {
    recorder.startRecording();
    QProcess player;
    player.start("paplay", {"-d", sink, speech});
    player.waitForFinished(20000);
    const std::optional<QString> file = runTask(recorder.stopRecording());
    if (file)
        QFile::remove(*file);
    return recorder.peakRMS();
}

} // namespace

class PulseAudioRecordingTest : public QObject {
    Q_OBJECT

private slots:
    void microphoneIsAuthorizedWhenTheServerAnswers() {
        PulseAudioInput input;
        QCOMPARE(PulseMicrophoneAuthorizer(input).status(), MicrophoneAuthorizer::Status::authorized);
        const AudioInput::Format format = input.inputFormat();
        QCOMPARE(format.sampleRate, 48000);
        QCOMPARE(format.channels, 1);

        const QByteArray server = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", "unix:/nonexistent/native");
        PulseAudioInput unreachable;
        QCOMPARE(PulseMicrophoneAuthorizer(unreachable).status(), MicrophoneAuthorizer::Status::denied);
        qputenv("PULSE_SERVER", server);
    }

    void spokenWordsAreRecordedAndTrimmed() {
        TempAppPaths paths;
        const QString speech = speakToWav("please send the quarterly report",
                                          paths.applicationDataDirectory().section('/', 0, -2), "speech");
        QVERIFY(!speech.isEmpty());

        PulseAudioInput input;
        PulseMicrophoneAuthorizer microphone(input);
        FfmpegAudioFactory audio;
        AudioRecorder recorder(input, audio, microphone, paths);
        QList<bool> speaking;
        recorder.onSpeechActivityChanged = [&](bool value) { speaking << value; };

        recorder.startRecording();
        QProcess player;
        player.start("paplay", {"-d", "mic_in", speech});
        QVERIFY(player.waitForFinished(20000));
        QCOMPARE(player.exitCode(), 0);
        QTest::qWait(1200); // real silence after the speech, so there is something to trim
        const std::optional<QString> file = runTask(recorder.stopRecording());

        QVERIFY(file);
        QVERIFY2(recorder.peakRMS() > 0.01f, qPrintable(QString::number(recorder.peakRMS())));
        QVERIFY(speaking.contains(true));
        const qint64 frames = audio.reader()->lengthInFrames(*file);
        // flite speaks this in about 2.3 s; the recording ran over 3.5 s, and the trim leaves 100 ms.
        QVERIFY2(frames > 16000 * 2 && frames < 16000 * 3.2, qPrintable(QString::number(frames)));
        QCOMPARE(paths.recordings().size(), 1);
    }

    // A second microphone: listed, chosen, recorded from; once unplugged, the default one takes over.
    void chosenMicrophoneIsRecordedAndAGoneOneFallsBack() {
        TempAppPaths paths;
        const QString speech = speakToWav("hello there", paths.applicationDataDirectory().section('/', 0, -2), "hi");
        PulseAudioInput input;
        int changes = 0;
        input.onSourcesChanged = [&] { ++changes; };
        QStringList missing;
        input.onPreferredSourceMissing = [&](const QString& name) { missing << name; };
        QVERIFY(!input.sources().isEmpty()); // connected, and listening for changes

        const int silence = loadModule({"module-null-source", "source_name=silence2", "rate=48000", "channels=1"});
        const int second = loadModule({"module-virtual-source", "source_name=vmic2", "master=silence2",
                                       "uplink_sink=mic2_in", "source_properties=device.description=Headset"});
        QVERIFY(silence >= 0 && second >= 0);
        QTRY_VERIFY(changes > 0);
        const QList<AudioInput::Source> sources = input.sources();
        QVERIFY(sources.contains(AudioInput::Source{"vmic2", "Headset"}));
        for (const AudioInput::Source& source : sources)
            QVERIFY2(!source.name.endsWith(".monitor"), qPrintable(source.name)); // outputs are no microphones

        PulseMicrophoneAuthorizer microphone(input);
        FfmpegAudioFactory audio;
        AudioRecorder recorder(input, audio, microphone, paths);
        input.setPreferredSource("vmic2");
        const float chosen = peakWhilePlaying(recorder, speech, "mic2_in");
        const float other = peakWhilePlaying(recorder, speech, "mic_in");
        qInfo("peak from the chosen microphone %.3f, from the other one %.3f", chosen, other);
        QVERIFY(chosen > 0.01f);
        QVERIFY(other < 0.01f);
        QVERIFY(missing.isEmpty());

        QVERIFY(unloadModule(second));
        QVERIFY(unloadModule(silence));
        QVERIFY(peakWhilePlaying(recorder, speech, "mic_in") > 0.01f); // the default one
        QTRY_COMPARE(missing, QStringList{"vmic2"});
    }

    // Picking another microphone, or the panel asking for the format, while recording leaves the running
    // stream alone: blocks keep coming whole and the stop returns.
    void changingTheMicrophoneWhileRecordingLeavesTheStreamAlone() {
        PulseAudioInput input;
        std::atomic<int> blocks = 0;
        std::atomic<int> wrongSizes = 0;
        input.start(
            [&](const float*, int frames) {
                ++blocks;
                if (frames != PulseAudioInput::blockFrames)
                    ++wrongSizes;
            },
            [](const QString&) {});
        QTRY_VERIFY(blocks > 2);
        input.setPreferredSource("vmic-that-is-not-there");
        QCOMPARE(input.inputFormat().channels, 1); // the default, as the wanted one is missing
        QVERIFY(!input.sources().isEmpty());
        const int before = blocks;
        QTRY_VERIFY(blocks > before + 5);
        input.stop();
        QCOMPARE(wrongSizes.load(), 0);
    }
};

QTEST_GUILESS_MAIN(PulseAudioRecordingTest)
#include "tst_pulseaudiorecording.moc"
