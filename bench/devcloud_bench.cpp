// Prints the local cloud's server-side figures: how long an upload of 5 to 60 s of speech takes to
// recognise with one decoder and with every core, how long a streamed dictation takes to finish after
// its last chunk, how soon a word shows while it is spoken, how quick v1/me stays while eight transcriptions run,
// requests per second for v1/me and v1/process, and the decoder settings table (word error rate and real-time factor on
// the flite voices, clean and in noise) behind the recogniser's defaults. Run: build/<config>/bench/devcloud_bench
// [uploads] [stream] [live] [load] [rate] [settings] (default: all of them)
#include "devcloud/DevCloudServer.h"
#include "devcloud/PronouncingDictionary.h"
#include "devcloud/SpeechRecognizer.h"
#include "support/TestSpeech.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <future>
#include <httplib.h>
#include <thread>

using namespace parlanote;
using namespace std::chrono_literals;

namespace {

// One in-process devcloud server per section, with decoders as its recogniser worker count, an
// in-memory database and request logging off. auth holds a bearer token for the bench user.
struct Cloud {
    std::unique_ptr<devcloud::DevCloudServer> server;
    int port = 0;
    httplib::Headers auth;

    explicit Cloud(int decoders) {
        devcloud::DevCloudOptions options;
        // Port 0 lets start() choose a port, and the port it returns is what every client connects
        // to.
        options.port = 0;
        options.databasePath = QStringLiteral(":memory:");
        options.logRequests = false;
        options.recognizerWorkers = decoders;
        server = std::make_unique<devcloud::DevCloudServer>(options);
        port = server->start();
        httplib::Client client("127.0.0.1", port);
        // Signs in directly with the server's own secret. The answer is used as is, and the query
        // of its Location header holds the access token.
        const auto signIn =
            client.Post("/signin", "email=bench%40example.com&secret=" + server->signInSecret().toStdString(),
                        "application/x-www-form-urlencoded");
        const QUrlQuery callback(QUrl(QString::fromStdString(signIn->get_header_value("Location"))));
        auth = {{"Authorization", "Bearer " + callback.queryItemValue("access_token").toStdString()}};
    }
};

struct Transcribed {
    double milliseconds = 0;
    double audioSeconds = 0; // as the server decoded it
    QString text;
};

// Uploads one M4A and times the whole POST. On failure it prints the status (−1 for no answer) and
// still returns the time, with audioSeconds 0 and empty text.
Transcribed transcribe(const Cloud& cloud, const QString& m4a) {
    QFile file(m4a);
    file.open(QIODevice::ReadOnly);
    const httplib::MultipartFormDataItems form{{"file", file.readAll().toStdString(), "speech.m4a", "audio/mp4"}};
    httplib::Client client("127.0.0.1", cloud.port);
    // A 5 min read timeout leaves room for 60 s of speech on a single decoder.
    client.set_read_timeout(std::chrono::minutes(5));
    QElapsedTimer timer;
    timer.start();
    const auto response = client.Post("/v1/transcribe", cloud.auth, form);
    Transcribed result{timer.nsecsElapsed() / 1e6};
    if (!response || response->status != 200) {
        std::printf("  transcription failed (%d)\n", response ? response->status : -1);
        return result;
    }
    const QJsonObject reply = QJsonDocument::fromJson(QByteArray::fromStdString(response->body)).object();
    result.audioSeconds = reply[QStringLiteral("duration_seconds")].toDouble();
    result.text = reply[QStringLiteral("text")].toString();
    return result;
}

void uploadLatency(const QString& folder) {
    std::printf("Upload: stop to text, server side (median of 3)\n");
    std::printf("  %8s  %14s  %14s  %9s\n", "speech", "1 decoder", "every core", "WER");
    Cloud one(1);
    // hardware_concurrency may report 0, so the count is kept at 1 or more.
    Cloud all(int(std::max(1u, std::thread::hardware_concurrency())));
    // One short warm-up per server, so first-use costs stay out of the timed runs.
    transcribe(one, test::speakToM4a("warm up", folder, "warm"));
    transcribe(all, test::speakToM4a("warm up", folder, "warm"));
    for (const double seconds : {5.0, 10.0, 30.0, 60.0}) {
        const test::Speech speech = test::speakForAtLeast(seconds, folder, QStringLiteral("s%1").arg(seconds));
        const QString m4a = test::encodeToM4a(speech.wav);
        // Three uploads of the same file, sorted by time. The middle one is the median, and its
        // text is what the WER column scores.
        const auto median = [&](const Cloud& cloud) {
            std::vector<Transcribed> runs{transcribe(cloud, m4a), transcribe(cloud, m4a), transcribe(cloud, m4a)};
            std::sort(runs.begin(), runs.end(), [](auto& a, auto& b) { return a.milliseconds < b.milliseconds; });
            return runs[1];
        };
        const Transcribed whole = median(one);
        const Transcribed pieces = median(all);
        // The speech column is the duration the every-core server decoded. WER is printed as
        // single-decoder / every-core.
        std::printf("  %6.1f s  %11.0f ms  %11.0f ms  %4.0f/%3.0f%%\n", pieces.audioSeconds, whole.milliseconds,
                    pieces.milliseconds, 100 * test::wordErrorRate(speech.text, whole.text),
                    100 * test::wordErrorRate(speech.text, pieces.text));
    }
}

// A dictation streamed as it is spoken, a quarter second at a time: how long finishing takes after the
// last chunk (what stop waits for) and the words, for sentences with pauses and for speech without any.
void streamedFinish(const QString& folder) {
    const QString models = devcloud::SpeechRecognizer::defaultModelDirectory();
    const devcloud::PronouncingDictionary dictionary(models + QStringLiteral("/cmudict-en-us.dict"));
    devcloud::SpeechRecognizer recognizer(models, dictionary, 1);
    recognizer.recognize(std::vector<int16_t>(1600, 0), {}); // loads the model
    std::printf("Streamed: last chunk to text, server side; decoding while spoken (RTF)\n");
    std::printf("  %8s  %-34s  %-34s\n", "speech", "sentences with pauses", "without a pause");
    const auto stream = [&](const test::Speech& speech) {
        const std::vector<int16_t> samples = test::samplesOfWav(speech.wav);
        const auto utterance = recognizer.startUtterance({}, QStringLiteral("bench"));
        QElapsedTimer feeding;
        feeding.start();
        // Chunks of 4000 samples (0.25 s at 16 kHz) are fed back to back without pacing, so rtf is
        // decoding time over speech length. For example, 3 s of feeding for 60 s of speech gives
        // 0.05.
        for (std::size_t at = 0; at < samples.size(); at += 4000)
            utterance->feed({samples.begin() + std::ptrdiff_t(at),
                             samples.begin() + std::ptrdiff_t(std::min(samples.size(), at + 4000))});
        const double rtf = feeding.nsecsElapsed() / 1e9 / speech.seconds;
        QElapsedTimer finishing;
        finishing.start();
        // Timed apart from feeding, so the first figure is only what finishing adds after the last
        // chunk.
        const QString heard = utterance->finish();
        // Reports segments() − 1 as the number of cuts in the utterance.
        return QStringLiteral("%1 ms  WER %2%  RTF %3  %4 cuts")
            .arg(finishing.nsecsElapsed() / 1e6, 5, 'f', 0)
            .arg(100 * test::wordErrorRate(speech.text, heard), 3, 'f', 0)
            .arg(rtf, 4, 'f', 2)
            .arg(utterance->segments() - 1);
    };
    for (const double seconds : {10.0, 30.0, 60.0}) {
        const test::Speech paused = test::speakForAtLeast(seconds, folder, QStringLiteral("p%1").arg(seconds));
        const test::Speech continuous = test::speakWithoutPauses(seconds, folder, QStringLiteral("c%1").arg(seconds));
        // Flushing after each row shows results as they come, since a row can take minutes.
        std::printf("  %6.0f s  %-34s  %-34s\n", seconds, qPrintable(stream(paused)), qPrintable(stream(continuous)));
        std::fflush(stdout);
    }
}

// The words so far in a session's reply to a chunk, lower-case.
QStringList partialOf(const httplib::Result& reply) {
    // No answer or a non-200 reply gives an empty list, so a failed chunk simply shows no words.
    if (!reply || reply->status != 200)
        return {};
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object();
    // Lower-cased and split on spaces with empty pieces dropped, so counting matches whole words.
    return body[QStringLiteral("partial")].toString().toLower().split(u' ', Qt::SkipEmptyParts);
}

// Streams the speech a quarter second at a time, each chunk sent when its audio has been spoken; every
// reply's words so far, with when it came (seconds from the start of the speech).
std::vector<std::pair<double, QStringList>> streamInRealTime(const Cloud& cloud, const std::vector<int16_t>& samples) {
    httplib::Client client("127.0.0.1", cloud.port);
    // The open reply is used as is; the id in its body names the session in every chunk URL.
    const auto opened = client.Post("/v1/transcribe/sessions", cloud.auth, "{}", "application/json");
    const std::string id =
        QJsonDocument::fromJson(QByteArray::fromStdString(opened->body))["id"].toString().toStdString();
    std::vector<std::pair<double, QStringList>> replies;
    QElapsedTimer clock;
    clock.start();
    int sequence = 0;
    for (std::size_t at = 0; at < samples.size(); at += 4000, ++sequence) {
        // The last chunk may be shorter than 4000 samples.
        const std::size_t count = std::min<std::size_t>(4000, samples.size() - at);
        // The time at which this chunk's last sample has been spoken. For at = 4000 and count =
        // 4000 that is 8000 / 16000 = 0.5 s.
        const auto spoken = std::chrono::nanoseconds(qint64(double(at + count) / 16000 * 1e9));
        // Sleeps only the remaining time. If sending has fallen behind, the duration is negative
        // and the sleep returns at once.
        std::this_thread::sleep_for(spoken - std::chrono::nanoseconds(clock.nsecsElapsed()));
        // count int16 samples make 2 × count bytes of PCM in memory order.
        const std::string chunk(reinterpret_cast<const char*>(samples.data() + at), count * 2);
        const auto reply = client.Post("/v1/transcribe/sessions/" + id + "/audio?seq=" + std::to_string(sequence),
                                       cloud.auth, chunk, "audio/pcm;rate=16000;format=s16le");
        // The time is read after the reply arrives, so it includes the server's work on that
        // chunk.
        replies.emplace_back(clock.nsecsElapsed() / 1e9, partialOf(reply));
    }
    // The session is deleted rather than finished, since only the partial replies are measured.
    client.Delete("/v1/transcribe/sessions/" + id, cloud.auth);
    return replies;
}

// While the user speaks: from the end of a word's sound (where the recogniser places it in the whole
// recording) to the first reply whose words so far hold it, the n-th "the" counting as shown once the
// words hold n of them. The application shows a reply in the pill as it arrives, a frame later.
void liveWords(const QString& folder) {
    Cloud cloud(int(std::max(1u, std::thread::hardware_concurrency())));
    const QString models = devcloud::SpeechRecognizer::defaultModelDirectory();
    const devcloud::PronouncingDictionary dictionary(models + QStringLiteral("/cmudict-en-us.dict"));
    // A single-worker recogniser, run over the whole recording, gives the end time of each word,
    // independent of the server under test.
    devcloud::SpeechRecognizer reference(models, dictionary, 1);
    std::printf("Live words: end of a word's sound to its words-so-far reply (streamed at the speaking pace)\n");
    std::printf("  %-24s  %8s  %8s  %8s  %s\n", "speech", "median", "p90", "max", "words shown before stop");
    const auto measure = [&](const char* name, const test::Speech& speech) {
        const std::vector<int16_t> samples = test::samplesOfWav(speech.wav);
        const auto words = reference.timedWords(samples);
        const auto replies = streamInRealTime(cloud, samples);
        std::vector<double> delays;
        QMap<QString, int> seen;
        for (const auto& word : words) {
            // nth is this word's occurrence so far. The third "the" counts as shown only by a
            // reply holding "the" at least three times.
            const int nth = ++seen[word.word];
            for (const auto& [at, partial] : replies) {
                // Replies are in time order, so the first match is the earliest reply that shows
                // this occurrence.
                if (partial.count(word.word) >= nth) {
                    // A reply that arrives before the word's end counts as 0 ms.
                    delays.push_back(std::max(0.0, at - word.end) * 1000);
                    break;
                }
            }
        }
        // Words that no reply ever held add no delay; the last column reports how many words were
        // shown.
        std::sort(delays.begin(), delays.end());
        // Takes index floor(share × (n − 1)): with 11 delays, p90 is index 9 and max is index 10.
        // An empty list gives 0.
        const auto at = [&](double share) {
            return delays.empty() ? 0 : delays[std::size_t(share * (delays.size() - 1))];
        };
        std::printf("  %-24s  %5.0f ms  %5.0f ms  %5.0f ms  %zu of %zu\n", name, at(0.5), at(0.9), at(1.0),
                    delays.size(), words.size());
        std::fflush(stdout);
    };
    measure("sentences with pauses", test::speakForAtLeast(10, folder, QStringLiteral("live-p")));
    measure("without a pause", test::speakWithoutPauses(10, folder, QStringLiteral("live-c")));
}

void probesUnderLoad(const QString& folder) {
    Cloud cloud(int(std::max(1u, std::thread::hardware_concurrency())));
    const QString m4a = test::encodeToM4a(test::speakForAtLeast(10, folder, QStringLiteral("load")).wav);
    // Cleared after the probes to stop the upload loops.
    std::atomic<bool> loaded{true};
    std::vector<std::future<void>> uploads;
    for (int i = 0; i < 8; ++i) {
        // Eight threads upload the same 10 s file back to back until loaded is cleared.
        uploads.push_back(std::async(std::launch::async, [&] {
            while (loaded)
                transcribe(cloud, m4a);
        }));
    }
    std::this_thread::sleep_for(500ms); // let the transcriptions start
    httplib::Client prober("127.0.0.1", cloud.port);
    std::vector<double> probes;
    // 200 probes 20 ms apart. Each is timed whether or not it succeeded.
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer timer;
        timer.start();
        prober.Get("/v1/me", cloud.auth);
        probes.push_back(timer.nsecsElapsed() / 1e6);
        std::this_thread::sleep_for(20ms);
    }
    // Each loop stops after its current upload, and get() waits for that, so the load has ended
    // before the figures print.
    loaded = false;
    for (auto& upload : uploads)
        upload.get();
    std::sort(probes.begin(), probes.end());
    // With 200 sorted probes, p50 is index 100 and p99 is index 198.
    std::printf("v1/me while 8 transcriptions run: p50 %.1f ms, p99 %.1f ms, max %.1f ms (%zu probes)\n",
                probes[probes.size() / 2], probes[probes.size() * 99 / 100], probes.back(), probes.size());
}

// Starts `threads` clients, each on its own keep-alive connection with Nagle off, each sending
// perThread requests. The rate counts every request, whatever its response, over wall time that
// includes thread start.
double requestsPerSecond(const Cloud& cloud, bool process, int threads, int perThread) {
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            httplib::Client client("127.0.0.1", cloud.port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            for (int i = 0; i < perThread; ++i) {
                if (process)
                    client.Post("/v1/process", cloud.auth,
                                "{\"text\":\"um so i don't think it's ready\",\"mode\":\"clean\",\"tone\":\"formal\"}",
                                "application/json");
                else
                    client.Get("/v1/me", cloud.auth);
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    // For example, 2 × 2000 requests in 0.5 s gives 8000 requests/s.
    return threads * perThread / (timer.nsecsElapsed() / 1e9);
}

// White noise at a signal-to-noise ratio, in decibels, over the speech's own power.
std::vector<int16_t> withNoise(std::vector<int16_t> samples, double snr) {
    double power = 0;
    for (const int16_t sample : samples)
        power += double(sample) * sample;
    // Mean square of the samples. Dividing by at least 1 keeps empty input at power 0 instead of
    // dividing by zero.
    power /= double(std::max<std::size_t>(1, samples.size()));
    // The noise power is P / 10^(snr/10), 1 % of P at 20 dB. Uniform noise on [−a, a] has power
    // a²/3, so a = sqrt(3 × that power).
    const double spread = std::sqrt(power / std::pow(10.0, snr / 10.0) * 3.0); // uniform noise's power is a²/3
    // The fixed seed gives the same noise on every run, so every setting is scored on identical
    // audio.
    QRandomGenerator random(42);
    // Clamped to the int16 range before narrowing, so loud peaks saturate instead of wrapping.
    for (int16_t& sample : samples)
        sample = int16_t(std::clamp(double(sample) + (random.generateDouble() * 2 - 1) * spread, -32768.0, 32767.0));
    return samples;
}

void decoderSettings(const QString& folder) {
    const QStringList sentences{"please send the quarterly report to the team by friday",
                                "the meeting is moved to three o'clock tomorrow afternoon",
                                "we need more time to finish the project",
                                "can you book a table for four people on saturday evening"};
    struct Utterance {
        QString text;
        std::vector<int16_t> samples;
        bool noisy;
    };
    std::vector<Utterance> utterances;
    double audioSeconds = 0;
    // 4 voices × 4 sentences, each clean and with noise, make 32 utterances.
    for (const QString voice : {"kal16", "slt", "rms", "awb"}) {
        for (const QString& sentence : sentences) {
            const std::vector<int16_t> clean = test::speakToSamples(sentence, folder, voice);
            utterances.push_back({sentence, clean, false});
            utterances.push_back({sentence, withNoise(clean, 20), true});
            // Counts both copies, so audioSeconds is all the audio each setting decodes.
            audioSeconds += 2 * double(clean.size()) / 16000.0;
        }
    }
    // The first entry, with no extra settings, is the reference for the pick below.
    const QList<std::pair<const char*, QStringList>> candidates{
        {"PocketSphinx defaults", {}},
        {"-maxhmmpf 10000", {"-maxhmmpf", "10000"}},
        {"-maxhmmpf 5000", {"-maxhmmpf", "5000"}},
        {"-maxhmmpf 3000", {"-maxhmmpf", "3000"}},
        {"-topn 2", {"-topn", "2"}},
        {"-ds 2", {"-ds", "2"}},
        {"-pl_window 10", {"-pl_window", "10"}},
        {"narrow beams", {"-beam", "1e-40", "-wbeam", "1e-24", "-pbeam", "1e-40"}},
        {"-fwdflat no", {"-fwdflat", "no"}},
        {"-fwdflat no -maxhmmpf 3000", {"-fwdflat", "no", "-maxhmmpf", "3000"}},
        {"-fwdflat no -topn 2", {"-fwdflat", "no", "-topn", "2"}},
        {"defaults of this server", devcloud::SpeechRecognizer::defaultDecoderSettings()},
    };
    const QString models = devcloud::SpeechRecognizer::defaultModelDirectory();
    const devcloud::PronouncingDictionary dictionary(models + QStringLiteral("/cmudict-en-us.dict"));
    std::printf("Decoder settings (%zu utterances, %.0f s; noise at 20 dB SNR)\n", utterances.size(), audioSeconds);
    struct Row {
        const char* name;
        double clean, noisy, rtf;
    };
    std::vector<Row> rows;
    for (const auto& [name, settings] : candidates) {
        // Each candidate gets a fresh single-worker recogniser built with its own settings.
        devcloud::SpeechRecognizer recognizer(models, dictionary, 1, settings);
        recognizer.recognize(std::vector<int16_t>(1600, 0), {}); // loads the model
        double errors[2] = {0, 0};
        QElapsedTimer timer;
        timer.start();
        // The timer covers only recognition of the utterances. errors[0] sums clean WERs and
        // errors[1] noisy ones, indexed by the bool.
        for (const Utterance& utterance : utterances)
            errors[utterance.noisy] +=
                test::wordErrorRate(utterance.text, *recognizer.recognize(utterance.samples, {}));
        // Half the utterances are in each condition, 16 here, so each column is a mean WER in
        // percent.
        const double perCondition = double(utterances.size()) / 2;
        // RTF is recognition time over the total audio seconds.
        rows.push_back({name, 100 * errors[0] / perCondition, 100 * errors[1] / perCondition,
                        timer.nsecsElapsed() / 1e9 / audioSeconds});
    }
    // The fastest setting that costs at most one point of word error rate, clean and in noise.
    const Row& reference = rows.front();
    const Row* pick = &reference;
    for (const Row& row : rows) {
        // Needs a strictly lower RTF, so on a tie the earlier row stays. The reference row is
        // always within a point of itself.
        if (row.clean <= reference.clean + 1 && row.noisy <= reference.noisy + 1 && row.rtf < pick->rtf)
            pick = &row;
    }
    std::printf("  %-30s %9s %9s %9s\n", "setting", "WER clean", "WER noisy", "RTF");
    // The picked row is found by address and marked in its line.
    for (const Row& row : rows)
        std::printf("  %-30s %8.1f%% %8.1f%% %9.3f%s\n", row.name, row.clean, row.noisy, row.rtf,
                    &row == pick ? "  <- fastest within a point" : "");
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    std::printf("parlanote-devcloud benchmark (server-side, loopback, %u cores)\n",
                std::thread::hardware_concurrency());
    // Named sections run in the fixed order below. Unknown names are ignored, and no names means
    // all sections.
    QStringList sections = app.arguments().mid(1);
    if (sections.isEmpty())
        sections = {"uploads", "stream", "live", "load", "rate", "settings"};
    if (sections.contains("uploads"))
        uploadLatency(folder.path());
    if (sections.contains("stream"))
        streamedFinish(folder.path());
    if (sections.contains("live"))
        liveWords(folder.path());
    if (sections.contains("load"))
        probesUnderLoad(folder.path());
    if (sections.contains("rate")) {
        // The rate section uses a one-decoder server.
        const Cloud cloud(1);
        std::printf("GET  v1/me      : %8.0f requests/s (2 clients)\n", requestsPerSecond(cloud, false, 2, 2000));
        std::printf("POST v1/process : %8.0f requests/s (2 clients, clean)\n", requestsPerSecond(cloud, true, 2, 1000));
    }
    if (sections.contains("settings"))
        decoderSettings(folder.path());
    std::fflush(stdout);
    return 0;
}
