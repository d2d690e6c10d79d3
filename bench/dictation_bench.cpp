// Prints, for a 10 s dictation against the local cloud on loopback: stop press → text ready to insert,
// split into stop → file ready, upload + recognition, processing and insertion, with the client's own
// share; and, when a sound server answers, shortcut press → first captured audio frame.
// Run: build/<config>/bench/dictation_bench   (scripts/with-pulseaudio for the capture figure)
#include "core/audio/AudioRecorder.h"
#include "core/auth/AuthURLHandler.h"
#include "core/auth/SessionKeychain.h"
#include "core/auth/SupabaseAuthService.h"
#include "core/cloud/CloudProcessingService.h"
#include "core/cloud/CloudTranscriptionService.h"
#include "core/flow/RecordingFlowCoordinator.h"
#include "core/support/SystemClock.h"
#include "devcloud/AudioDecoder.h"
#include "devcloud/DevCloudServer.h"
#include "platform/linux/FfmpegAudio.h"
#include "platform/linux/PulseAudioInput.h"
#include "platform/linux/QtHttpTransport.h"
#include "support/FakeAudioInput.h"
#include "support/FakeFlowViews.h"
#include "support/TempAppPaths.h"
#include "support/TestSpeech.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QUrlQuery>
#include <atomic>
#include <cstdio>
#include <httplib.h>

using namespace parlanote;
using namespace parlanote::test;

namespace {

// Microphone authorizer whose status() always answers authorized, so the recorder in this
// benchmark is handed a granted microphone.
class Granted final : public MicrophoneAuthorizer {
public:
    Status status() override { return Status::authorized; }
};

// A paste target that only notes when the text arrived.
class TimedPaster final : public TextPasting {
public:
    // Stores the pasted text and the moment it arrived, in nanoseconds on this object's clock.
    // Main starts that clock once, and every other timestamp in the benchmark is read from it, so
    // differences between them are valid.
    QCoro::Task<PasteResult> paste(QString text) override {
        landed = text;
        at = clock.nsecsElapsed();
        co_return PasteResult::directInsert;
    }
    QElapsedTimer clock;
    QString landed;
    qint64 at = 0;
};

// Synthesises the sentence four times over into a WAV, decodes it to 16-bit samples and scales
// each one by 1/32768 into floats. For example, -32768 becomes -1.0 and 16384 becomes 0.5.
std::vector<float> tenSecondsOfSpeech(const QString& folder) {
    const QString wav =
        speakToWav(QStringLiteral("please send the quarterly report to the team by friday. ").repeated(4), folder,
                   QStringLiteral("speech"));
    const std::vector<int16_t> pcm = devcloud::decodeToSpeechSamples(wav, 3600);
    // Exactly 160000 samples, which is 10 s at 16000 per second. Shorter speech leaves trailing
    // zeros (silence), and longer speech is cut off.
    std::vector<float> samples(std::size_t(10 * 16000), 0.0f);
    for (std::size_t i = 0; i < samples.size() && i < pcm.size(); ++i)
        samples[i] = pcm[i] / 32768.0f;
    return samples;
}

// Times how long start() takes to return, and how long until the first capture callback fires.
// Without PULSE_SERVER set, it prints a note and measures nothing.
void pressToCapture() {
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        std::printf("  press -> first captured frame: (no sound server; run under scripts/with-pulseaudio)\n");
        return;
    }
    PulseAudioInput input;
    input.inputFormat(); // connected at launch in the application
    // Stays -1 until a frame arrives. It is atomic because the capture callback sets it while the
    // wait loop below reads it.
    std::atomic<qint64> first = -1;
    QElapsedTimer timer;
    timer.start();
    input.start(
        [&](const float*, int) {
            if (first < 0)
                first = timer.nsecsElapsed();
        },
        [](const QString&) {});
    const double started = timer.nsecsElapsed() / 1e6;
    // Polls every millisecond, giving up after 2 s without a frame.
    while (first < 0 && timer.elapsed() < 2000)
        QThread::msleep(1);
    input.stop();
    std::printf("  press -> first captured frame: %6.1f ms (stream ready after %.1f ms; a block is 1024 frames)\n",
                first / 1e6, started);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    TempAppPaths paths;
    devcloud::DevCloudOptions options;
    options.port = 0;
    options.databasePath = QStringLiteral(":memory:");
    options.logRequests = false;
    std::atomic<double> serverTranscribeMs = 0;
    std::atomic<double> serverProcessMs = 0;
    // Keeps the server's own handling time for the most recent transcribe and process requests.
    // The later subtraction of these from the client's total gives the client's share.
    options.onRequestServed = [&](const QString& path, int, double milliseconds) {
        if (path == u"/v1/transcribe")
            serverTranscribeMs = milliseconds;
        else if (path == u"/v1/process")
            serverProcessMs = milliseconds;
    };
    devcloud::DevCloudServer server(options);
    server.start();

    SystemClock clock;
    QtHttpTransport transport(clock);
    SessionKeychain sessions(paths.applicationDataDirectory());
    // Signs in the way a browser would: posts the form and reads the session from the redirect's
    // Location header. Saving it lets the auth service start signed in.
    httplib::Client browser("127.0.0.1", server.url().port());
    const auto page = browser.Post("/signin", "email=bench%40example.com&secret=" + server.signInSecret().toStdString(),
                                   "application/x-www-form-urlencoded");
    sessions.save(*AuthURLHandler::parseCallback(QUrl(QString::fromStdString(page->get_header_value("Location")))));
    SupabaseAuthService auth(sessions, transport, server.url(), QString(), clock);
    CloudTranscriptionService transcription(server.url(), auth, transport, clock);
    CloudProcessingService processing(server.url(), auth, transport);

    FakeAudioInput input({16000, 1});
    const std::vector<float> speech = tenSecondsOfSpeech(paths.recordingsDirectory());
    FfmpegAudioFactory audio;
    Granted microphone;
    AudioRecorder recorder(input, audio, microphone, paths);
    TimedPaster paster;
    // Every stamp is taken from this clock in nanoseconds: stop, fileReady, transcribed, processed
    // and paster.at.
    paster.clock.start();
    qint64 fileReady = 0, transcribed = 0, processed = 0;

    RecordingFlowCoordinator coordinator(
        {.audioRecorder = recorder,
         .pasteController = paster,
         .transcribe =
             [&](QString file, QString key, CancelToken token) {
                 // The coordinator calls transcribe once the recording file exists, so this stamp
                 // marks "file ready".
                 fileReady = paster.clock.nsecsElapsed();
                 TranscriptionRequest request{.requestKey = key};
                 // The continuation stamps the moment the recognised text comes back.
                 return transcription.transcribe(file, request, token).then([&](QString text) {
                     transcribed = paster.clock.nsecsElapsed();
                     return text;
                 });
             },
         .process =
             [&](QString text, ProcessingRequest::Mode mode, std::optional<QString>, std::optional<QString>,
                 CancelToken token) {
                 ProcessingRequest request{.text = text, .mode = mode};
                 // Stamps the end of processing before the result goes on to pasting.
                 return processing.process(request, token).then([&](QString result) {
                     processed = paster.clock.nsecsElapsed();
                     return result;
                 });
             },
         .outputModeProvider =
             [] {
                 return RecordingFlowCoordinator::OutputModeChoice{OutputMode::cleanup, {}, "en"};
             },
         .menuBarProvider = [] { return nullptr; },
         .recordingModeProvider = [] { return RecordingMode::toggle; },
         .forcePing = [] {},
         .clock = clock});

    std::printf("dictation benchmark (10 s of speech, local cloud on loopback)\n");
    // Both runs go through the same steps, but only the second is reported.
    for (int run = 0; run < 2; ++run) { // the first run warms the recogniser up
        input.clearSound();
        input.addSamples(speech);
        coordinator.handleToggleRequest();
        // Queues the speech and starts recording, then waits until the fake input has played all
        // of it.
        input.waitUntilPlayed();
        // Lets queued events run before stop is pressed.
        QCoreApplication::processEvents();
        // Emptied so the wait loop below notices the new paste.
        paster.landed.clear();
        const qint64 stop = paster.clock.nsecsElapsed();
        coordinator.handleToggleRequest();
        // Waits at most 120 s (120e9 ns), handling events for up to 10 ms at a time.
        while (paster.landed.isEmpty() && paster.clock.nsecsElapsed() - stop < 120e9)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (run == 0)
            continue;

        // The four parts add up to the total. For example, with stop at 0, file at 50 ms, text at
        // 850 ms, processed at 1050 ms and pasted at 1051 ms, the parts are 50, 800, 200 and 1 ms.
        const double stopToFile = (fileReady - stop) / 1e6;
        const double upload = (transcribed - fileReady) / 1e6;
        const double process = (processed - transcribed) / 1e6;
        const double insert = (paster.at - processed) / 1e6;
        std::printf("  stop -> text landed      %8.1f ms\n", (paster.at - stop) / 1e6);
        std::printf("    stop -> file ready     %8.1f ms\n", stopToFile);
        std::printf("    upload + recognition   %8.1f ms\n", upload);
        std::printf("    processing             %8.1f ms\n", process);
        std::printf("    insertion (hand-over)  %8.3f ms\n", insert);
        // Client share = total − server time for both requests. It covers the loopback traffic and
        // all work done on the client side.
        const double server = serverTranscribeMs + serverProcessMs;
        std::printf("  server (recognition %.1f ms + processing %.1f ms); client's own share %.1f ms\n",
                    double(serverTranscribeMs), double(serverProcessMs), (paster.at - stop) / 1e6 - server);
        std::printf("  text: \"%s\"\n", qPrintable(paster.landed.left(60)));
    }
    pressToCapture();
    server.stop();
    return 0;
}
