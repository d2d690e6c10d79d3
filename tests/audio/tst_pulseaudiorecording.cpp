// Runs under scripts/with-pulseaudio: a private sound server whose default source "vmic" hears what is
// played to "mic_in".
#include "core/audio/AudioRecorder.h"
#include "platform/linux/FfmpegAudio.h"
#include "platform/linux/PulseAudioInput.h"
#include "support/TaskRunner.h"
#include "support/TempAppPaths.h"
#include "support/TestSpeech.h"

#include <QProcess>
#include <QTest>

using namespace parlanote;
using namespace parlanote::test;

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
        const QString speech = speakToWav("please send the quarterly report", paths.applicationDataDirectory().section('/', 0, -2), "speech");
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
        const qint64 frames = audio.reader().lengthInFrames(*file);
        // flite speaks this in about 2.3 s; the recording ran over 3.5 s, and the trim leaves 100 ms.
        QVERIFY2(frames > 16000 * 2 && frames < 16000 * 3.2, qPrintable(QString::number(frames)));
        QCOMPARE(paths.recordings().size(), 1);
    }
};

QTEST_GUILESS_MAIN(PulseAudioRecordingTest)
#include "tst_pulseaudiorecording.moc"
