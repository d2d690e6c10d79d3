#pragma once

#include "devcloud/CloudMetrics.h"
#include "devcloud/FaultInjector.h"
#include "devcloud/RemoteRecognizer.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace httplib {
class ContentReader;
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace parlanote::devcloud {

class AccountStorage;
class GuardedHttpServer;
class SignInLimiter;
class PronouncingDictionary;
class EngineSettings;
class RemoteWriter;
class SpeechRecognizer;
class TranscriptionSessions;

struct DevCloudOptions {
    QString host = QStringLiteral("127.0.0.1");
    int port = 8000;      // 0: any free port
    QString databasePath; // an SQLite file, ":memory:", or a PostgreSQL connection string (postgresql://…)
    QString apiKey;       // when set, the token endpoint requires it as "apikey"
    qint64 maxUploadBytes = 25 * 1024 * 1024;
    double maxAudioSeconds = 20 * 60; // the longest dictation, uploaded or streamed
    qint64 accessTokenLifetimeSeconds = 3600;
    QString modelDirectory; // the PocketSphinx en-us model
    int recognizerWorkers = int(std::max(1u, std::thread::hardware_concurrency()));
    // Uploads being recognised or waiting for a recogniser; more are answered 503 with Retry-After.
    int maxTranscriptionsInLine = 8;
    // A request's headers must have arrived this long after it began (slow connections are cut).
    std::chrono::milliseconds headerDeadline{5000};
    // The secret a sign-in must carry: only the owner's files hold it. Empty: one is made at start.
    QString signInSecret;
    // Sign-ins within ten minutes: of one address, and from one client address.
    int signInsPerAddress = 10;
    int signInsPerClient = 30;
    // This instance's number among several behind one address (1 to 255): its streams' ids begin with it,
    // so that the load balancer sends a stream's requests to the instance that holds it. 0: alone.
    int instance = 0;
    // The test controls under /_admin/ (faults); never on in the packaged service.
    bool testControls = false;
    bool logRequests = true;
    // A speech engine elsewhere for whole recordings; the built-in recogniser answers whenever it does not.
    std::optional<RemoteEngine> recognizer;
    // A language model elsewhere for clean-up and translation; the built-in processor answers whenever it
    // does not (or its answer does not look like the text rewritten).
    std::optional<RemoteEngine> processor;
    // Where the engines the user sets from the application are saved (the engine file); empty: they cannot
    // be set that way, and the route is absent.
    QString engineFile;
    // Told every line the server logs (besides the request lines), for tests.
    std::function<void(const QString& line)> onLogLine;
    // Told about every request served, with its duration in milliseconds (benchmarks).
    std::function<void(const QString& path, int status, double milliseconds)> onRequestServed;
};

// The local cloud: the four API endpoints, the auth server's token endpoint and a web sign-in page,
// over HTTP on its own thread pool. Everything runs offline.
class DevCloudServer {
public:
    // The test controls under /_admin/, when on, answer only loopback callers that send this header as "1".
    static constexpr const char* adminHeader = "X-Parlanote-Admin";
    // The engine settings under /_engines answer only loopback callers that send this header as "1".
    static constexpr const char* settingsHeader = "X-Parlanote-Settings";
    // Bodies of uploads may hold this little per second of audio at the least: a few bytes cannot claim
    // minutes of it.
    static constexpr qint64 minUploadBytesPerSecond = 250;
    // A sign-in form holds an address, a state and a secret.
    static constexpr std::size_t maxFormBytes = 4096;
    static constexpr int maxFormFields = 8;

    explicit DevCloudServer(DevCloudOptions options);
    ~DevCloudServer();

    // Binds the socket; returns the port, or -1 when it cannot be bound.
    int bind();
    // Serves until stop() is called (from another thread or a signal watcher).
    void run();
    // bind() and run() on a thread of its own (tests).
    int start();
    void stop();

    QUrl url(const QString& path = QStringLiteral("/")) const;
    const QString& signInSecret() const { return m_signInSecret; }
    AccountStorage& accounts() { return *m_accounts; }
    FaultInjector& faults() { return m_faults; }
    TranscriptionSessions& sessions() { return *m_sessions; }

private:
    void addRoutes();
    struct Caller;
    class TranscriptionLine;
    // Reads the body of a request into it, up to limit bytes; answers and returns false when it cannot.
    std::optional<httplib::Request> readBody(const httplib::Request& request, const httplib::ContentReader& reader,
                                             httplib::Response& response, std::size_t limit) const;
    std::size_t payloadLimit() const;
    void tokenEndpoint(const httplib::Request& request, httplib::Response& response);
    void logout(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void signInPage(const httplib::Request& request, httplib::Response& response);
    void signIn(const httplib::Request& request, httplib::Response& response);
    void me(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void health(const httplib::Request& request, httplib::Response& response);
    void readiness(const httplib::Request& request, httplib::Response& response);
    void metrics(const httplib::Request& request, httplib::Response& response);
    void deleteMe(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void transcribe(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void transcribeLikeOpenAI(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void models(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    std::optional<std::vector<int16_t>> decodeUpload(const httplib::Request& request, httplib::Response& response);
    std::optional<QString> recognizeHere(const std::vector<int16_t>& samples,
                                         const QMap<QString, QStringList>& vocabulary, const QString& account);
    void log(const QString& line) const;
    void openSession(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void appendToSession(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void replyHeardSoFar(const QString& id, const Caller& caller, httplib::Response& response);
    void finishSession(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void discardSession(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void process(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    // The writer's text when it answers well, else the built-in one; logged and named in a header.
    QString written(httplib::Response& response, const RemoteWriter* writer,
                    const std::function<RemoteRecognizer::Answer(const RemoteWriter&)>& ask,
                    const QString& builtIn) const;
    // The engine settings, for the application's settings page on this machine.
    bool engineSettingsAllowed(const httplib::Request& request, httplib::Response& response) const;
    void engineSettings(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void changeEngines(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void testEngine(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    void expand(const httplib::Request& request, httplib::Response& response, const Caller& caller);
    static bool adminAllowed(const httplib::Request& request, httplib::Response& response);
    void addFault(const httplib::Request& request, httplib::Response& response);
    bool applyFault(const httplib::Request& request, httplib::Response& response);
    std::optional<Caller> authenticate(const httplib::Request& request, httplib::Response& response);

    DevCloudOptions m_options;
    std::unique_ptr<AccountStorage> m_accounts;
    CloudMetrics m_metrics;
    std::unique_ptr<PronouncingDictionary> m_dictionary;
    std::unique_ptr<SpeechRecognizer> m_recognizer;
    std::unique_ptr<EngineSettings> m_engines;
    std::unique_ptr<TranscriptionSessions> m_sessions;
    std::unique_ptr<GuardedHttpServer> m_server;
    std::unique_ptr<SignInLimiter> m_signIns;
    QString m_signInSecret;
    FaultInjector m_faults;
    std::thread m_thread;
    int m_port = -1;
    std::atomic<int> m_transcriptionsInLine{0};
};

} // namespace parlanote::devcloud
