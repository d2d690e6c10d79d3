// Drives many simulated users against a local cloud cluster (scripts/cloud-cluster) through its one
// address and prints what they got: dictations streamed in real time and finished, uploads, account
// pings and refreshes, with throughput and p50/p99 latency, and, when an instance is killed halfway
// (--kill-after), how many dictations fell back to the upload and how many were lost. A dictation is
// handled as the application does: a stream that is refused or breaks is uploaded instead, and an upload
// answered 503 is tried again after its Retry-After within 10 s. Run by scripts/bench cloud.
// Usage: cloud_load [--users N] [--seconds S] [--kill-after S] [--label TEXT]
#include "core/auth/LocalSignInSecret.h"
#include "support/TestSpeech.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <httplib.h>
#include <map>
#include <mutex>
#include <random>
#include <thread>

using namespace parlanote;
using namespace parlanote::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// One test utterance in the two forms users send: raw PCM bytes for streaming and M4A bytes for
// uploading.
struct Said {
    QString sentence;
    std::string pcm; // 16 kHz mono s16le
    std::string m4a;
};

// Latencies by kind, and what happened to each dictation.
class Tally {
public:
    // Appends one successful call's latency in milliseconds under its kind. Every member takes the
    // same mutex because all user threads share one Tally.
    void took(const std::string& kind, double ms) {
        std::lock_guard lock(m_mutex);
        m_latency[kind].push_back(ms);
    }
    void count(const std::string& what) {
        std::lock_guard lock(m_mutex);
        // operator[] starts an unseen name at zero, so its first count gives 1.
        ++m_counts[what];
    }
    int counted(const std::string& what) {
        std::lock_guard lock(m_mutex);
        // An outcome that was never counted reads as 0, and is inserted with that value.
        return m_counts[what];
    }
    // Sorts the kind's samples in place and picks index min(size − 1, floor(p × size)). With 10
    // samples, p50 is index 5 and p99 is index 9; a kind with no samples gives {0, 0}.
    std::pair<double, double> percentiles(const std::string& kind) {
        std::lock_guard lock(m_mutex);
        std::vector<double>& all = m_latency[kind];
        if (all.empty())
            return {0, 0};
        std::sort(all.begin(), all.end());
        const auto at = [&](double p) { return all[std::min(all.size() - 1, std::size_t(p * double(all.size())))]; };
        return {at(0.50), at(0.99)};
    }
    std::size_t samples(const std::string& kind) {
        std::lock_guard lock(m_mutex);
        return m_latency[kind].size();
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::vector<double>> m_latency;
    std::map<std::string, int> m_counts;
};

// Milliseconds since start on the steady clock, as a double, used for every latency this file
// records.
double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class User {
public:
    User(int port, std::string accessToken, std::string refreshToken, Tally& tally)
        : m_client("127.0.0.1", port)
        , m_access(std::move(accessToken))
        , m_refresh(std::move(refreshToken))
        , m_tally(tally) {
        // Reads time out after 60 s, and the callers then count that call as failed.
        m_client.set_read_timeout(60);
    }

    // Runs until end, but an action that starts just before end still completes, so a user can
    // overrun the deadline. The per-user seed makes each user's sequence of actions repeatable.
    void run(const std::vector<Said>& speech, Clock::time_point end, unsigned seed) {
        std::mt19937 random(seed);
        while (Clock::now() < end) {
            // A roll of 0–99 picks the action: 60 % streamed dictation, 20 % upload-only
            // dictation, 15 % a /v1/me ping, 5 % a token refresh.
            const int dice = int(random() % 100);
            const Said& said = speech[random() % speech.size()];
            if (dice < 60)
                dictate(said, true);
            else if (dice < 80)
                dictate(said, false);
            else if (dice < 95)
                timed("ping", [&] { return m_client.Get("/v1/me", auth()); });
            else
                refresh();
            // Pauses between 500 and 1499 ms between actions.
            std::this_thread::sleep_for(std::chrono::milliseconds(500 + random() % 1000));
        }
    }

private:
    httplib::Headers auth() const { return {{"Authorization", "Bearer " + m_access}}; }

    // Times one call. If there is no answer or the status is 300 or above, only "<kind> failed" is
    // counted, so latency rows hold successes only.
    template <typename Call>
    bool timed(const std::string& kind, Call call) {
        const auto start = Clock::now();
        const auto answer = call();
        if (!answer || answer->status >= 300) {
            m_tally.count(kind + " failed");
            return false;
        }
        m_tally.took(kind, since(start));
        return true;
    }

    void refresh() {
        const std::string body = "{\"refresh_token\":\"" + m_refresh + "\"}";
        const auto start = Clock::now();
        const auto answer = m_client.Post("/auth/v1/token?grant_type=refresh_token", body, "application/json");
        // Only a 200 answer updates the tokens; on failure the user keeps its old pair.
        if (!answer || answer->status != 200) {
            m_tally.count("refresh failed");
            return;
        }
        m_tally.took("refresh", since(start));
        const QJsonDocument pair = QJsonDocument::fromJson(QByteArray::fromStdString(answer->body));
        // Both tokens come from the reply, and later auth() headers and refreshes use them.
        m_access = pair["access_token"].toString().toStdString();
        m_refresh = pair["refresh_token"].toString().toStdString();
    }

    // Streamed in real time (a quarter second at a time) while "spoken", or uploaded after; a stream that
    // fails goes to the upload, as in the application.
    void dictate(const Said& said, bool streamed) {
        // Each dictation is counted once here and ends in exactly one of streamed, uploaded or
        // lost, so those three add up to dictations.
        m_tally.count("dictations");
        if (streamed) {
            const Streamed outcome = stream(said);
            if (outcome == Streamed::landed)
                return;
            // A refused or broken stream is counted and then falls through to the upload.
            m_tally.count(outcome == Streamed::refused ? "stream refused" : "stream broken");
        }
        // A dictation is lost only when the upload also fails within its 10 s window.
        if (!upload(said))
            m_tally.count("lost");
    }

    enum class Streamed { landed, refused, broken };

    Streamed stream(const Said& said) {
        const auto opened =
            m_client.Post("/v1/transcribe/sessions", auth(), R"({"vocabulary":{}})", "application/json");
        // Any answer other than 201, or no answer at all, counts as refused.
        if (!opened || opened->status != 201)
            return Streamed::refused;
        const std::string id =
            QJsonDocument::fromJson(QByteArray::fromStdString(opened->body))["id"].toString().toStdString();
        const std::string base = "/v1/transcribe/sessions/" + id;
        // 8000 bytes of 16 kHz s16le mono is 4000 samples, a quarter second of speech, matching
        // the 250 ms sleep below.
        const std::size_t chunk = 8000;
        int sequence = 0;
        for (std::size_t at = 0; at < said.pcm.size(); at += chunk, ++sequence) {
            // Each chunk carries its index, counted from 0, as seq; the first non-200 reply ends
            // the stream as broken.
            const auto sent = m_client.Post(base + "/audio?seq=" + std::to_string(sequence), auth(),
                                            said.pcm.substr(at, chunk), "audio/pcm;rate=16000;format=s16le");
            if (!sent || sent->status != 200)
                return Streamed::broken;
            // Pausing after every chunk makes the stream last about as long as the speech itself.
            std::this_thread::sleep_for(250ms);
        }
        // Timed from after the last chunk, so "stream finish" is only the wait for the finished
        // text.
        const auto stopped = Clock::now();
        const auto finished = m_client.Post(base + "/finish", auth(), "", "application/json");
        if (!finished || finished->status != 200)
            return Streamed::broken;
        m_tally.took("stream finish", since(stopped));
        m_tally.count("streamed");
        return Streamed::landed;
    }

    bool upload(const Said& said) {
        const auto start = Clock::now();
        // The same form is sent again on each retry.
        const httplib::MultipartFormDataItems form{{"file", said.m4a, "speech.m4a", "audio/mp4"}};
        // Retries until 10 s have passed since the first attempt. The recorded latency includes
        // every retry and wait.
        while (since(start) < 10000) {
            const auto answer = m_client.Post("/v1/transcribe", auth(), form);
            if (answer && answer->status == 200) {
                m_tally.took("upload", since(start));
                m_tally.count("uploaded");
                return true;
            }
            // A 503 waits its Retry-After, at least 1 s, because a missing or non-numeric header
            // parses to 0; the wait is capped at 2 s below. Any other failure waits 1 s.
            const int wait = answer && answer->status == 503
                                 ? std::max(1, atoi(answer->get_header_value("Retry-After").c_str()))
                                 : 1;
            std::this_thread::sleep_for(std::chrono::seconds(std::min(wait, 2)));
        }
        return false;
    }

    httplib::Client m_client;
    std::string m_access;
    std::string m_refresh;
    Tally& m_tally;
};

// Signs in the way a browser does. It reads this port's local sign-in secret, posts it with the
// email, and takes the tokens from the query of the answer's Location header. A missing secret
// file, no answer or no access_token gives nullopt.
std::optional<std::pair<std::string, std::string>> signIn(int port, const QString& email) {
    QFile secret(LocalSignInSecret::path(port));
    if (!secret.open(QIODevice::ReadOnly))
        return std::nullopt;
    httplib::Client browser("127.0.0.1", port);
    // The email is percent-encoded and the secret trimmed before both go into the form body.
    const auto page = browser.Post("/signin",
                                   "email=" + QUrl::toPercentEncoding(email).toStdString() +
                                       "&secret=" + secret.readAll().trimmed().toStdString(),
                                   "application/x-www-form-urlencoded");
    if (!page)
        return std::nullopt;
    const QUrlQuery callback(QUrl(QString::fromStdString(page->get_header_value("Location"))));
    if (callback.queryItemValue("access_token").isEmpty())
        return std::nullopt;
    return std::pair{callback.queryItemValue("access_token").toStdString(),
                     callback.queryItemValue("refresh_token").toStdString()};
}

std::string readAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    int users = 12, seconds = 40, killAfter = -1;
    QString label;
    const QStringList arguments = app.arguments();
    // Arguments are read as flag-value pairs. An unknown flag skips its value too, and a lone
    // trailing argument is ignored.
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == "--users")
            users = arguments[i + 1].toInt();
        else if (arguments[i] == "--seconds")
            seconds = arguments[i + 1].toInt();
        else if (arguments[i] == "--kill-after")
            killAfter = arguments[i + 1].toInt();
        else if (arguments[i] == "--label")
            label = arguments[i + 1];
    }
    // The address supplies the port every client uses, and the first pid listed is the instance
    // that --kill-after kills.
    const QUrl address(qEnvironmentVariable("PARLANOTE_CLOUD_URL"));
    const QStringList pids = qEnvironmentVariable("PARLANOTE_CLOUD_PIDS").split(u' ', Qt::SkipEmptyParts);
    if (!address.isValid() || pids.isEmpty()) {
        std::fprintf(stderr, "cloud_load: run inside scripts/cloud-cluster\n");
        return 1;
    }
    QTemporaryDir folder;
    std::vector<Said> speech;
    for (const QString& sentence : {QStringLiteral("please send the quarterly report by friday"),
                                    QStringLiteral("we need more time to finish the project"),
                                    QStringLiteral("call me when you get home tonight")}) {
        const QString name = QString::number(speech.size());
        const QString wav = speakToWav(sentence, folder.path(), name);
        // substr(44) drops the first 44 bytes, the size of a canonical WAV header, leaving raw PCM
        // for streaming.
        speech.push_back({sentence, readAll(wav).substr(44), readAll(encodeToM4a(wav))});
    }
    Tally tally;
    std::vector<std::unique_ptr<User>> people;
    // All users sign in before any thread starts, so sign-in time is outside the measured window.
    // A single failed sign-in aborts the run.
    for (int i = 0; i < users; ++i) {
        const auto tokens = signIn(address.port(), QStringLiteral("user%1@example.com").arg(i));
        if (!tokens) {
            std::fprintf(stderr, "cloud_load: sign-in %d failed\n", i);
            return 1;
        }
        people.push_back(std::make_unique<User>(address.port(), tokens->first, tokens->second, tally));
    }
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < users; ++i)
        threads.emplace_back([&, i] { people[std::size_t(i)]->run(speech, end, unsigned(i + 1)); });
    // The kill comes from the main thread while users keep running, so it lands killAfter seconds
    // after the threads start.
    if (killAfter >= 0) {
        std::this_thread::sleep_for(std::chrono::seconds(killAfter));
        ::kill(pid_t(pids.first().toLongLong()), SIGKILL);
    }
    for (std::thread& thread : threads)
        thread.join();
    // Measured after the joins, so elapsed includes actions still running when end passed. The
    // rates below divide by it.
    const double elapsed = since(start) / 1000.0;

    const auto row = [&](const std::string& kind) {
        const auto [p50, p99] = tally.percentiles(kind);
        // The rate is the kind's successful samples per elapsed second.
        std::printf("  %-14s %6zu  %7.2f/s  p50 %7.0f ms  p99 %7.0f ms\n", kind.c_str(), tally.samples(kind),
                    double(tally.samples(kind)) / elapsed, p50, p99);
    };
    std::printf("%s: %lld instance(s), %d users, %.0f s%s\n", qPrintable(label), qlonglong(pids.size()), users, elapsed,
                killAfter >= 0 ? qPrintable(QStringLiteral(", instance 1 killed at %1 s").arg(killAfter)) : "");
    row("stream finish");
    row("upload");
    row("ping");
    row("refresh");
    std::printf("  dictations %d: streamed %d, uploaded %d (streams refused at the start, every decoder busy: %d; "
                "streams broken and uploaded: %d), lost %d; failed pings %d, refreshes %d\n",
                tally.counted("dictations"), tally.counted("streamed"), tally.counted("uploaded"),
                tally.counted("stream refused"), tally.counted("stream broken"), tally.counted("lost"),
                tally.counted("ping failed"), tally.counted("refresh failed"));
    return 0;
}
