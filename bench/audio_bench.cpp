// Prints the recorder's figures: capture-thread cost per block, stop → trimmed file for 10 s and 60 s,
// bytes per minute of speech, and the packet-copy trim against decoding and re-encoding the same window.
// Run: build/<config>/bench/audio_bench
#include "core/audio/AudioRecorder.h"
#include "core/system/MicrophoneAuthorizer.h"
#include "devcloud/AudioDecoder.h"
#include "platform/linux/FfmpegAudio.h"
#include "support/FakeAudioInput.h"
#include "support/TaskRunner.h"
#include "support/TempAppPaths.h"
#include "support/TestSpeech.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

using namespace parlanote;
using namespace parlanote::test;

namespace {

class Granted final : public MicrophoneAuthorizer {
public:
    Status status() override { return Status::authorized; }
};

struct Run {
    double captureMicrosecondsPerBlock;
    double stopMilliseconds;
    QString file;
};

// Records what the input plays and stops; the recorder's trimmed file stays in paths.
Run record(FakeAudioInput& input, int blocks, TempAppPaths& paths, FfmpegAudioFactory& audio) {
    Granted microphone;
    AudioRecorder recorder(input, audio, microphone, paths);
    recorder.startRecording();
    input.waitUntilPlayed();
    // Handler time the input summed over the whole playback, averaged over the caller's block
    // count. For 10 s that count is 480000 / 1024 = 468 after integer division.
    const double captureUs = input.handlerNanoseconds / 1e3 / blocks;
    QElapsedTimer timer;
    // The timer starts only after playback has finished, so stopMs covers stopRecording alone, up
    // to the moment its file is ready.
    timer.start();
    const auto file = runTask(recorder.stopRecording(), 120000);
    const double stopMs = timer.nsecsElapsed() / 1e6;
    // Later measurements and the size report read this .kept copy, not the file the recorder
    // returned.
    QFile::copy(*file, *file + ".kept");
    return {captureUs, stopMs, *file + ".kept"};
}

std::vector<float> speechSamples(const QString& folder, int seconds) {
    const QString sentence = QStringLiteral("please send the quarterly report to the team by friday. ");
    // One repeat per 3 s plus one, 21 for 60 s. That gives enough speech for the resize below to
    // cut to length.
    const QString wav = speakToWav(sentence.repeated(seconds / 3 + 1), folder, QStringLiteral("speech"));
    const std::vector<int16_t> pcm = devcloud::decodeToSpeechSamples(wav, 3600); // 16 kHz mono
    std::vector<float> samples;
    // Scales each int16 sample into [-1, 1) for the fake input.
    for (int16_t s : pcm)
        samples.push_back(s / 32768.0f);
    // Pads with silence or truncates to exactly seconds × 16000 samples, which is 960000 for 60 s.
    samples.resize(std::size_t(seconds) * 16000, 0.0f);
    return samples;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    FfmpegAudioFactory audio;
    std::printf("audio benchmark (recorder on a 48 kHz stereo input)\n");

    for (int seconds : {10, 60}) {
        TempAppPaths paths;
        FakeAudioInput input({48000, 2});
        // Sound at amplitude 0.2 for all but the last 2 s, then 2 s of silence at the end.
        input.addSound(seconds - 2.0, 0.2f);
        input.addSound(2.0, 0.0f);
        // Assumes 1024-frame blocks at 48 kHz. For 60 s that is 2880000 / 1024 = 2812 after
        // truncation.
        const int blocks = seconds * 48000 / 1024;
        const Run run = record(input, blocks, paths, audio);
        std::printf("  %2d s: capture %6.1f us/block, stop -> trimmed file %7.1f ms\n", seconds,
                    run.captureMicrosecondsPerBlock, run.stopMilliseconds);

        if (seconds == 60) {
            // The same cut both ways: copying packets against decoding and encoding again.
            const qint64 cut = audio.reader()->lengthInFrames(run.file) - 16000;
            QElapsedTimer timer;
            timer.start();
            audio.reader()->copyPrefix(run.file, cut, run.file + ".copy.m4a");
            const double copyMs = timer.nsecsElapsed() / 1e6;
            // restart resets the timer, so reencodeMs covers decoding, scaling and encoding but
            // not the packet copy.
            timer.restart();
            const std::vector<int16_t> pcm = devcloud::decodeToSpeechSamples(run.file, 3600);
            // Needs at least cut decoded samples. The int16 values become floats here and are
            // scaled to [-1, 1) just below.
            std::vector<float> window(pcm.begin(), pcm.begin() + cut);
            for (float& sample : window)
                sample /= 32768.0f;
            auto writer = audio.makeWriter(run.file + ".reencoded.m4a");
            writer->write(window.data(), int(window.size()));
            // finish is inside the timed span, so flushing the encoder counts toward reencodeMs.
            writer->finish();
            const double reencodeMs = timer.nsecsElapsed() / 1e6;
            std::printf("  trim of 59 s: packet copy %7.1f ms, decode + re-encode %7.1f ms\n", copyMs, reencodeMs);
        }
    }

    TempAppPaths paths;
    FakeAudioInput input({16000, 1});
    input.addSamples(speechSamples(paths.recordingsDirectory(), 60));
    // 60 s of 16 kHz mono in 1024-frame blocks gives 960000 / 1024 = 937 blocks.
    const Run run = record(input, 60 * 16000 / 1024, paths, audio);
    // The recording is one minute long, so the copied file's size is the bytes-per-minute figure.
    std::printf("  speech: %lld bytes per minute\n", QFileInfo(run.file).size());
    return 0;
}
