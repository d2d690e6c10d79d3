// Prints the local cloud's server-side figures: transcription latency for 5 s and 30 s of speech, and
// requests per second for v1/me and v1/process. Run: build/<config>/bench/devcloud_bench
#include "devcloud/DevCloudServer.h"
#include "support/TestSpeech.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <cstdio>
#include <httplib.h>
#include <thread>

using namespace parlanote;

namespace {

QString speechOfAbout(double seconds, const QString& folder) {
    // flite speaks this sentence in about 2.8 s.
    const QString sentence = QStringLiteral("please send the quarterly report to the team by friday. ");
    return test::speakToM4a(sentence.repeated(std::max(1, int(seconds / 2.8 + 0.5))), folder,
                            QStringLiteral("speech%1").arg(int(seconds)));
}

double measureTranscription(httplib::Client& client, const httplib::Headers& auth, const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const httplib::MultipartFormDataItems form{{"file", file.readAll().toStdString(), "speech.m4a", "audio/m4a"}};
    QElapsedTimer timer;
    timer.start();
    const auto response = client.Post("/v1/transcribe", auth, form);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!response || response->status != 200)
        std::printf("  transcription failed (%d)\n", response ? response->status : -1);
    return ms;
}

double requestsPerSecond(int port, const httplib::Headers& auth, bool process, int threads, int perThread) {
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            for (int i = 0; i < perThread; ++i) {
                if (process)
                    client.Post("/v1/process", auth,
                                "{\"text\":\"um so i don't think it's ready\",\"mode\":\"clean\",\"tone\":\"formal\"}",
                                "application/json");
                else
                    client.Get("/v1/me", auth);
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    return threads * perThread / (timer.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    devcloud::DevCloudOptions options;
    options.port = 0;
    options.databasePath = QStringLiteral(":memory:");
    options.logRequests = false;
    devcloud::DevCloudServer server(options);
    const int port = server.start();

    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(std::chrono::minutes(2));
    const auto signIn = client.Post("/signin", "email=bench%40example.com", "application/x-www-form-urlencoded");
    const QUrlQuery callback(QUrl(QString::fromStdString(signIn->get_header_value("Location"))));
    const httplib::Headers auth{{"Authorization", "Bearer " + callback.queryItemValue("access_token").toStdString()}};

    std::printf("parlanote-devcloud benchmark (server-side, loopback)\n");
    measureTranscription(client, auth, speechOfAbout(3, folder.path())); // loads the recogniser
    for (double seconds : {5.0, 30.0}) {
        const QString speech = speechOfAbout(seconds, folder.path());
        double best = 1e12;
        for (int run = 0; run < 3; ++run)
            best = std::min(best, measureTranscription(client, auth, speech));
        std::printf("  transcribe %4.0f s of speech: %8.1f ms (best of 3)\n", seconds, best);
    }
    std::printf("  GET  v1/me      : %8.0f requests/s (2 clients)\n", requestsPerSecond(port, auth, false, 2, 2000));
    std::printf("  POST v1/process : %8.0f requests/s (2 clients, clean)\n",
                requestsPerSecond(port, auth, true, 2, 1000));
    server.stop();
    return 0;
}
