/*
 * Drives the development cloud the way the application and stray clients do, each test building
 * its own server or recogniser so that none leans on another's state. Most slots create a Cloud
 * from the fixture, sign in through the sign-in page, and then call endpoints either raw through
 * its httplib client or through the application's real services: MeService,
 * CloudTranscriptionService, StreamingTranscriptionService, CloudProcessingService and
 * VocabularyClient. Coroutine results are awaited with runTask or watched with TaskProbe, and
 * errorOf turns a thrown error of one chosen type into a value. Some slots skip the server and
 * test SpeechRecognizer and PauseSplitter directly on synthesized speech.
 */
#include "CloudFixture.h"
#include "RefreshRace.h"
#include "StreamFeeding.h"
#include "core/account/MeService.h"
#include "core/auth/AuthError.h"
#include "core/auth/AuthURLHandler.h"
#include "core/auth/SessionKeychain.h"
#include "core/auth/SupabaseAuthService.h"
#include "core/cloud/CloudError.h"
#include "core/cloud/CloudProcessingService.h"
#include "core/cloud/CloudTranscriptionService.h"
#include "core/cloud/StreamingTranscriptionService.h"
#include "core/support/CancellationError.h"
#include "core/support/SystemClock.h"
#include "core/vocabulary/VocabularyClient.h"
#include "devcloud/DevCloudServer.h"
#include "devcloud/PauseSplitter.h"
#include "devcloud/PronouncingDictionary.h"
#include "devcloud/SpeechRecognizer.h"
#include "devcloud/TranscriptionSessions.h"
#include "platform/linux/QtHttpTransport.h"
#include "support/ErrorPrinting.h"
#include "support/TaskRunner.h"
#include "support/TestSpeech.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cmath>
#include <future>
#include <httplib.h>
#include <netinet/in.h>
#include <numbers>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace parlanote;
using namespace parlanote::devcloud;
using namespace parlanote::test;
using namespace std::chrono_literals;

namespace {

// Runs the task to its end, waiting at most 60 s, and returns the error of type E that it threw,
// or nullopt when it finished without throwing; errors of any other type are not caught and still
// fail the test. Comparing the result with std::nullopt therefore asserts that the call succeeded.
template <typename E, typename T>
std::optional<E> errorOf(QCoro::Task<T> task) {
    try {
        // The task's value is thrown away; only whether it threw an E matters here.
        runTask(std::move(task), 60000);
    } catch (const E& error) {
        // The caught error is copied out, so callers can compare it or call its accessors once the
        // task is gone.
        return error;
    }
    return std::nullopt;
}

} // namespace

namespace {

// What the recorder hands over: 16 kHz mono float blocks of a spoken sentence.
std::vector<float> spokenSamples(const QString& text, const QString& folder) {
    // The WAV's 16-bit samples are scaled to floats by floatSamples, dividing by 32768: -32768
    // becomes -1.0 and 16384 becomes 0.5, the form StreamingTranscriptionService::append takes.
    return floatSamples(samplesOfWav(speakToWav(text, folder, "stream")));
}

// A connection that sends the start of a request and then nothing: what a slow or hostile client does.
struct StalledConnection {
    // Made as a member initialiser, so the socket exists before the constructor body connects it;
    // the destructor closes it whether or not the connect worked.
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    explicit StalledConnection(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // On a successful connect this sends exactly 23 bytes, a request line plus a header name
        // cut off mid-word, so the server's header reader keeps waiting. MSG_NOSIGNAL stops a peer
        // that already closed from raising SIGPIPE in the test process.
        if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
            ::send(socket, "GET /v1/me HTTP/1.1\r\nHo", 23, MSG_NOSIGNAL);
    }
    // Closing the client side here is what lets the server let go of a connection it has not cut
    // yet.
    ~StalledConnection() { ::close(socket); }
    // Whether the server hung up within the time given.
    bool cutWithin(int milliseconds) const {
        // A socket whose peer hung up becomes readable, so POLLIN is enough to notice the close.
        pollfd watched{socket, POLLIN, 0};
        char byte = 0;
        // Counts as cut only when poll reports the socket ready in time and recv then gives 0 (an
        // orderly close) or -1 (an error such as a reset). A timeout from poll, or a real byte of
        // data, counts as not cut.
        return ::poll(&watched, 1, milliseconds) == 1 && ::recv(socket, &byte, 1, MSG_DONTWAIT) <= 0;
    }
};

} // namespace

namespace {

// Shared by sentencesWithPauses, the decoder tests and the long-audio tests, where they are joined
// with spaces as the expected text; spokenSentencesAreTranscribed shadows this list with its own.
const QStringList sentences{"please send the quarterly report by friday", "we need more time",
                            "the meeting is moved to three o'clock tomorrow", "thank you very much"};

// The sentences spoken one after another, half a second of silence after each.
std::vector<int16_t> sentencesWithPauses(const QString& folder) {
    // Sentences are appended in order, so the joined text of the list is what a recogniser should
    // hear.
    std::vector<int16_t> samples;
    for (int i = 0; i < sentences.size(); ++i) {
        // The index is the file name, so each sentence gets its own WAV in the folder.
        const std::vector<int16_t> spoken = samplesOfWav(speakToWav(sentences[i], folder, QString::number(i)));
        samples.insert(samples.end(), spoken.begin(), spoken.end());
        // 8000 zero samples at 16 kHz is half a second of silence; four sentences give four
        // pauses, the last one trailing the final sentence.
        samples.insert(samples.end(), 8000, int16_t(0));
    }
    return samples;
}

// A recogniser with its own decoders over the installed model, and the four sentences spoken one after
// another with half a second of silence after each.
struct SpokenSentences {
    // The decoder count goes to the recogniser, so a test chooses whether long audio can be split
    // over two decoders or shares one.
    explicit SpokenSentences(int decoders)
        : recognizer(models, dictionary, decoders) {}
    // Members are built in declaration order: models and dictionary come before recognizer, which
    // the constructor builds from them, so both are ready when it runs.
    const QString models = SpeechRecognizer::defaultModelDirectory();
    const PronouncingDictionary dictionary{models + "/cmudict-en-us.dict"};
    SpeechRecognizer recognizer;
    QTemporaryDir folder;
    // Declared after folder, so the temporary directory exists before the sentences are spoken
    // into it.
    const std::vector<int16_t> samples = sentencesWithPauses(folder.path());
};

} // namespace

// Each slot starts its own Cloud, DevCloudServer or SpeechRecognizer, so the slots can run in any
// order.
class DevCloudTest : public QObject {
    Q_OBJECT

private slots:
    // The sign-in page prefills the address, refuses framing and caching, and a sign-in yields a
    // working hour-long session.
    void signInPageHandsTheSessionBack() {
        Cloud cloud;
        // The email in the query comes back in the form as its prefilled value.
        const auto page = cloud.raw->Get("/signin?email=ana%40example.com");
        QCOMPARE(page->status, 200);
        QVERIFY(page->body.find("value=\"ana@example.com\"") != std::string::npos);
        // Framing is refused twice, by X-Frame-Options and by the CSP frame-ancestors directive,
        // and no-store keeps the page out of caches.
        QCOMPARE(page->get_header_value("X-Frame-Options"), std::string("DENY"));
        QCOMPARE(page->get_header_value("Cache-Control"), std::string("no-store"));
        QVERIFY(page->get_header_value("Content-Security-Policy").find("frame-ancestors 'none'") != std::string::npos);

        const StoredSession session = cloud.signIn();
        // The session's expiresAt is in seconds since the epoch, so the wall clock is converted to
        // the same unit.
        const double now = QDateTime::currentMSecsSinceEpoch() / 1000.0;
        // An hour-long token, with up to 100 s of slack for the sign-in round trip and a second
        // for rounding: with now at 1000 the expiry must lie above 4500 and at most 4601.
        QVERIFY(session.expiresAt > now + 3500 && session.expiresAt <= now + 3601);

        // The base URL is handed over as a function, so MeService reads cloud.base() whenever it
        // builds a request.
        MeService me([&] { return cloud.base(); }, *cloud.auth, cloud.transport);
        QCOMPARE(runTask(me.fetch()).email, QStringLiteral("ana@example.com"));
        // A form address without an @ is refused with 400 rather than starting a session.
        QCOMPARE(
            cloud.raw->Post("/signin", cloud.form("email=not-an-address"), "application/x-www-form-urlencoded")->status,
            400);
    }

    // The application's state goes through the form into the callback; what a page reflects is escaped.
    void signInPageCarriesTheStateAndEscapes() {
        // The email is the URL-encoded text "> followed by a script element, to see how the page
        // reflects it.
        Cloud cloud;
        const auto page = cloud.raw->Get("/signin?email=%22%3E%3Cscript%3Ex%3C%2Fscript%3E&state=Ab_9-z");
        // No raw script tag reaches the page; the value shows up HTML-escaped inside the attribute
        // instead.
        QVERIFY(page->body.find("<script>") == std::string::npos);
        QVERIFY(page->body.find("value=\"&quot;&gt;&lt;script&gt;") != std::string::npos);
        // A state made of letters, digits, underscore and dash is carried into a hidden form field
        // unchanged.
        QVERIFY(page->body.find("name=\"state\" value=\"Ab_9-z\"") != std::string::npos);
        // A state holding a quote and angle brackets is left out of the form entirely rather than
        // escaped into it.
        const auto forged = cloud.raw->Get("/signin?state=%22%3E%3Cb%3E");
        QVERIFY(forged->body.find("name=\"state\"") == std::string::npos);

        // Posting the form with the state brings the same state back in the Location callback, and
        // the callback parses into a session.
        const auto answer = cloud.raw->Post("/signin", cloud.form("email=ana%40example.com&state=Ab_9-z"),
                                            "application/x-www-form-urlencoded");
        const QString callback = QString::fromStdString(answer->get_header_value("Location"));
        QCOMPARE(AuthURLHandler::state(callback), QStringLiteral("Ab_9-z"));
        QVERIFY(AuthURLHandler::parseCallback(callback));
        // The state a&b arrives decoded with an ampersand, and the callback then carries no state
        // that AuthURLHandler reads, so state() gives nullopt.
        const auto without = cloud.raw->Post("/signin", cloud.form("email=ana%40example.com&state=a%26b"),
                                             "application/x-www-form-urlencoded");
        QCOMPARE(AuthURLHandler::state(QString::fromStdString(without->get_header_value("Location"))), std::nullopt);
    }

    void refreshTokensRotate() {
        // A 100 s lifetime makes the first currentToken call renew the session at once.
        Cloud cloud({.accessTokenLifetimeSeconds = 100});
        const StoredSession first = cloud.signIn();
        // 100 s left is inside the refresh margin: the service renews the session.
        const QString renewed = runTask(cloud.auth->currentToken());
        // A different access token shows the renewal happened.
        QVERIFY(renewed != first.accessToken);
        // The keychain holds the renewed pair, with a new refresh token, not the one from sign-in.
        const std::optional<StoredSession> kept = cloud.sessions.load();
        QVERIFY(kept);
        QVERIFY(kept->refreshToken != first.refreshToken);

        // The sign-in refresh token, already spent by the renewal above, is refused with 400. The
        // next two lines check that an unsupported grant type and a body that is not JSON get 400
        // too, not a server error.
        const std::string spent = "{\"refresh_token\":\"" + first.refreshToken.toStdString() + "\"}";
        QCOMPARE(cloud.raw->Post("/auth/v1/token?grant_type=refresh_token", spent, "application/json")->status, 400);
        QCOMPARE(cloud.raw->Post("/auth/v1/token?grant_type=password", "{}", "application/json")->status, 400);
        QCOMPARE(cloud.raw->Post("/auth/v1/token?grant_type=refresh_token", "garbage", "application/json")->status,
                 400);
    }

    // Two instances on one database (PostgreSQL in the postgres run, an SQLite file otherwise) get the same
    // refresh at once: exactly one answers with a new pair, and only that pair's refresh token works after.
    void aRefreshRaceBetweenInstancesHasOneWinner() {
        // Holds the shared SQLite file when no PostgreSQL cluster is configured.
        QTemporaryDir folder;
        // Built even in the SQLite run, where its address is ":memory:" and goes unused.
        const TestDatabase postgres;
        devcloud::DevCloudOptions options;
        // Port 0 lets each server take a free port; start() returns the one it got.
        options.port = 0;
        options.logRequests = false;
        // Both servers get the same database path, so a rotation by one is seen by the other.
        options.databasePath = TestDatabase::isPostgres() ? postgres.address() : folder.filePath("shared.sqlite");
        devcloud::DevCloudServer one(options);
        devcloud::DevCloudServer other(options);
        // Both instances run at once for the whole race.
        const std::array ports{one.start(), other.start()};
        httplib::Client browser("127.0.0.1", ports[0]);
        // Signs in at the first instance with that instance's own sign-in secret.
        const auto page = browser.Post("/signin", "email=ana%40example.com&secret=" + one.signInSecret().toStdString(),
                                       "application/x-www-form-urlencoded");
        const auto session =
            AuthURLHandler::parseCallback(QUrl(QString::fromStdString(page->get_header_value("Location"))));
        QVERIFY(session);
        // Eight requests go out together, alternating between the ports: racers 0, 2, 4 and 6 go
        // to ports[0], racers 1, 3, 5 and 7 to ports[1].
        const RaceOutcome race = raceRefreshes({ports[0], ports[1]}, session->refreshToken);
        // Every answer that did not win must be a plain 400 refusal; a network failure shows up as
        // status 0 and lands here.
        QCOMPARE(race.otherStatuses, QList<int>());
        QCOMPARE(race.winners.size(), 1);
        // The winner's new token works at the other instance, which proves the rotation lives in
        // the shared database.
        QCOMPARE(refreshAt(ports[1], race.winners.first()).status, 200);
        // The raced token stays spent after the race.
        QCOMPARE(refreshAt(ports[1], session->refreshToken).status, 400);
    }

    // Health, readiness and metrics answer anyone, and tell nothing of the accounts. The metrics are what
    // Prometheus' own checker accepts.
    void healthReadinessAndMetrics() {
        // Instance 7 tags the ids it hands out: session ids start with 00000007-, as checked
        // below.
        Cloud cloud({.instance = 7});
        const StoredSession session = cloud.signIn();
        QCOMPARE(cloud.raw->Get("/healthz")->status, 200);
        QCOMPARE(cloud.raw->Get("/readyz")->status, 200);
        QCOMPARE(cloud.raw->Get("/v1/me", cloud.bearer(session.accessToken))->status, 200);
        QCOMPARE(cloud.raw->Get("/v1/me")->status, 401);
        // An unknown path is counted under the route other with 404, so probing paths adds no new
        // label values.
        cloud.raw->Get("/probing/for/something");
        // A method name containing a quote and a brace must not show up in the metrics text, so
        // unknown methods are never copied into labels.
        httplib::Request brew;
        brew.method = "BREW\"}";
        brew.path = "/v1/me";
        cloud.raw->send(brew);
        // Opens a streaming session and leaves it open, so the open-streams gauge reads 1 when
        // scraped.
        const auto opened = cloud.raw->Post("/v1/transcribe/sessions", cloud.bearer(session.accessToken),
                                            R"({"vocabulary":{}})", "application/json");
        QCOMPARE(opened->status, 201);
        const QString id = QJsonDocument::fromJson(QByteArray::fromStdString(opened->body))["id"].toString();
        QVERIFY2(id.startsWith("00000007-"), qPrintable(id));

        const auto metrics = cloud.raw->Get("/metrics");
        QCOMPARE(metrics->status, 200);
        const QByteArray text = QByteArray::fromStdString(metrics->body);
        // Each route, method and status combination is counted once: the authorised and the
        // unauthorised GET of /v1/me.
        QVERIFY(text.contains(R"(parlanote_http_requests_total{route="/v1/me",method="GET",status="200"} 1)"));
        QVERIFY(text.contains(R"(parlanote_http_requests_total{route="/v1/me",method="GET",status="401"} 1)"));
        QVERIFY(text.contains(R"(parlanote_http_requests_total{route="other",method="GET",status="404"} 1)"));
        // The duration histogram has exactly two observations for /v1/me, the two GETs, so the
        // BREW request sent to the same path is not counted under it.
        QVERIFY(text.contains(R"(parlanote_http_request_duration_seconds_count{route="/v1/me"} 2)"));
        QVERIFY(!text.contains("BREW"));
        QVERIFY(text.contains("parlanote_open_streams 1\n"));
        QVERIFY(text.contains("parlanote_database_up 1\n"));
        // Neither the account's email, its token nor the session id appears in the metrics text.
        QVERIFY(!text.contains("ana@example.com") && !text.contains(session.accessToken.toUtf8()) &&
                !text.contains(id.toUtf8()));
        // promtool, which must be on the PATH, reads the exposition text on its standard input; an
        // exit code of 0 means it accepted the format, and its output is shown when it did not.
        QProcess promtool;
        promtool.start("promtool", {"check", "metrics"});
        promtool.write(text);
        promtool.closeWriteChannel();
        QVERIFY(promtool.waitForFinished(30000));
        QVERIFY2(promtool.exitCode() == 0, promtool.readAll().constData());
    }

    // A database that stops answering makes the calls that need it 503 with a time to try again, and they
    // work again once it is back (postgres run only: an SQLite file does not go away).
    void aDatabaseAwayIsAnsweredWithRetryAfter() {
        // Needs PostgreSQL, whose scripts can stop and start it.
        if (!TestDatabase::isPostgres())
            QSKIP("the postgres run stops its database");
        Cloud cloud;
        const StoredSession session = cloud.signIn();
        // The folder holding the cluster's stop and start scripts.
        const QString folder = qEnvironmentVariable("PARLANOTE_POSTGRES_DIR");
        QCOMPARE(cloud.raw->Get("/readyz")->status, 200);
        // The three requests are made while the database is down, and it is restarted before any
        // check, because a failing QVERIFY returns at once and would otherwise leave the database
        // stopped for later slots.
        QCOMPARE(QProcess::execute(folder + "/stop", {}), 0);
        const auto away = cloud.raw->Get("/v1/me", cloud.bearer(session.accessToken));
        const auto unready = cloud.raw->Get("/readyz");
        const auto alive = cloud.raw->Get("/healthz");
        const int restarted = QProcess::execute(folder + "/start", {});
        QVERIFY(away && unready && alive);
        QCOMPARE(away->status, 503);
        // Retry-After is given in seconds: clients are told to wait 5 s.
        QCOMPARE(away->get_header_value("Retry-After"), std::string("5"));
        QCOMPARE(unready->status, 503);
        // The health check does not depend on the database, unlike readiness.
        QCOMPARE(alive->status, 200);
        QCOMPARE(restarted, 0);
        // After the restart the same token works again, so the session survived the outage.
        QCOMPARE(cloud.raw->Get("/v1/me", cloud.bearer(session.accessToken))->status, 200);
        QCOMPARE(cloud.raw->Get("/readyz")->status, 200);
    }

    void apiKeyIsRequiredWhenConfigured() {
        // Configured with the key secret but given wrong as the fixture's second argument; signing
        // in still succeeds, and the refresh fails with refreshRejected.
        Cloud wrongKey({.apiKey = "secret", .accessTokenLifetimeSeconds = 100}, "wrong");
        wrongKey.signIn();
        QCOMPARE(errorOf<AuthError>(wrongKey.auth->refreshToken()), std::optional(AuthError::refreshRejected()));

        // With the matching key, the 100 s lifetime forces a renewal, and a new access token shows
        // the refresh went through.
        Cloud rightKey({.apiKey = "secret", .accessTokenLifetimeSeconds = 100}, "secret");
        const StoredSession first = rightKey.signIn();
        QVERIFY(runTask(rightKey.auth->currentToken()) != first.accessToken);
    }

    // One row per endpoint that needs a signed-in account: the method and the path.
    void everyEndpointRefusesABadToken_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("me") << "GET"
                            << "/v1/me";
        QTest::newRow("delete me") << "DELETE"
                                   << "/v1/me";
        QTest::newRow("transcribe") << "POST"
                                    << "/v1/transcribe";
        QTest::newRow("process") << "POST"
                                 << "/v1/process";
        QTest::newRow("expand") << "POST"
                                << "/v1/vocabulary/expand";
    }

    void everyEndpointRefusesABadToken() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        Cloud cloud;
        // Each endpoint is tried twice, with no Authorization header and with a bearer token that
        // matches no session; both must give 401.
        for (const httplib::Headers& headers : {httplib::Headers{}, cloud.bearer("unknown")}) {
            // A POST carries the body {} so that authorisation, not a missing body, decides the
            // answer.
            const auto response = method == "GET" ? cloud.raw->Get(path.toStdString(), headers)
                                  : method == "DELETE"
                                      ? cloud.raw->Delete(path.toStdString(), headers)
                                      : cloud.raw->Post(path.toStdString(), headers, "{}", "application/json");
            QCOMPARE(response->status, 401);
        }
    }

    void expiredTokenIsRefused() {
        // A one-second lifetime, so the token expires during the wait below.
        Cloud cloud({.accessTokenLifetimeSeconds = 1});
        const StoredSession session = cloud.signIn();
        QTest::qWait(1100); // the server's own clock must pass the expiry
        QCOMPARE(cloud.raw->Get("/v1/me", cloud.bearer(session.accessToken))->status, 401);
    }

    void accountDeletionNeedsItsHeader() {
        Cloud cloud;
        const StoredSession session = cloud.signIn();
        // A DELETE without its confirming header is refused with 400 and deletes nothing.
        QCOMPARE(cloud.raw->Delete("/v1/me", cloud.bearer(session.accessToken))->status, 400);
        MeService me([&] { return cloud.base(); }, *cloud.auth, cloud.transport);
        // MeService sends the header, so the account really goes, and its token is refused
        // afterwards.
        runTask(me.deleteAccount());
        QCOMPARE(cloud.raw->Get("/v1/me", cloud.bearer(session.accessToken))->status, 401);
    }

    void spokenSentencesAreTranscribed() {
        Cloud cloud;
        cloud.signIn();
        CloudTranscriptionService service(cloud.base(), *cloud.auth, cloud.transport, cloud.clock);
        // A local list that shadows the shared one, with a different third sentence.
        const QStringList sentences{"please send the quarterly report by friday",
                                    "the meeting is moved to three o'clock tomorrow",
                                    "we need more time to finish the project"};
        // Sum of the word error rates; the mean over three must be at most 0.35, so 0.2, 0.3 and
        // 0.4 give 0.9 / 3 = 0.3 and pass.
        double errors = 0;
        for (int i = 0; i < sentences.size(); ++i) {
            const QString audio = speakToM4a(sentences[i], cloud.folder.path(), QStringLiteral("s%1").arg(i));
            QVERIFY(!audio.isEmpty());
            const QString heard = runTask(service.transcribe(audio, {}), 60000);
            qInfo("said \"%s\", heard \"%s\"", qPrintable(sentences[i]), qPrintable(heard));
            errors += wordErrorRate(sentences[i], heard);
        }
        QVERIFY2(errors / sentences.size() <= 0.35, qPrintable(QString::number(errors / sentences.size())));
    }

    void vocabularyIsWrittenAsTheUserSpellsIt() {
        Cloud cloud;
        cloud.signIn();
        CloudTranscriptionService service(cloud.base(), *cloud.auth, cloud.transport, cloud.clock);
        const QString audio = speakToM4a("please send the quarterly report", cloud.folder.path(), "v");
        // The vocabulary maps the spelling Quarterly-Report to its spoken form quarterly report,
        // so the transcript must contain that exact spelling.
        const TranscriptionRequest request{"en", VocabularySnapshot{{"Quarterly-Report", {"quarterly report"}}}};
        QVERIFY(runTask(service.transcribe(audio, request), 60000).contains("Quarterly-Report"));
    }

    // One caller's vocabulary never reaches the next caller: a decoder that learned words is not reused.
    void decodersForgetTheCallersWords() {
        const QString models = SpeechRecognizer::defaultModelDirectory();
        const PronouncingDictionary dictionary(models + "/cmudict-en-us.dict");
        // A pool of one decoder, so the idle count shows whether it came back.
        SpeechRecognizer recognizer(models, dictionary, 1);
        // One second of silence at 16 kHz; recognize must still give a value, even if it holds no
        // words.
        const std::vector<int16_t> silence(16000, 0);
        QVERIFY(recognizer.recognize(silence, {}));
        // A decoder used without a vocabulary goes back to the pool.
        QCOMPARE(recognizer.idleDecoders(), 1);
        QVERIFY(recognizer.recognize(silence, {{"Zorblat", {"sorbet"}}}));
        // A decoder that learned a vocabulary word is not returned, leaving the pool empty.
        QCOMPARE(recognizer.idleDecoders(), 0);
        // With the pool empty, a new decoder is made, and it goes back afterwards.
        QVERIFY(recognizer.recognize(silence, {})); // a fresh decoder
        QCOMPARE(recognizer.idleDecoders(), 1);
    }

    // A pooled decoder follows the voice and the room of the stream it decodes: what the next caller says
    // is heard as on a fresh decoder, after seconds of one caller's loud hum. (Heard through the hum's mean,
    // the sentence came out as "we used the quarterly report it".)
    void aDecoderHearsTheNextCallerAfresh() {
        const QString models = SpeechRecognizer::defaultModelDirectory();
        const PronouncingDictionary dictionary(models + "/cmudict-en-us.dict");
        SpeechRecognizer recognizer(models, dictionary, 1);
        QTemporaryDir folder;
        const std::vector<int16_t> sentence = samplesOfWav(speakToWav(sentences[0], folder.path(), "s"));
        // Feeds an utterance under a caller's name in 4000-sample (250 ms) blocks, the last block
        // shorter when the length is not a multiple of 4000, and returns what finish gives.
        const auto stream = [&](const std::vector<int16_t>& samples, const QString& caller) {
            const auto utterance = recognizer.startUtterance({}, caller);
            for (std::size_t at = 0; at < samples.size(); at += 4000)
                utterance->feed({samples.begin() + qsizetype(at),
                                 samples.begin() + qsizetype(std::min(samples.size(), at + 4000))});
            return utterance->finish();
        };
        // References taken before any hum: how the sentence is heard uploaded in one piece, and
        // streamed by bo.
        const std::optional<QString> uploaded = recognizer.recognize(sentence, {});
        const QString streamed = stream(sentence, "bo");
        // Eight seconds at 16 kHz: a 120 Hz sine of amplitude 12000 plus uniform noise from -8000
        // to 7999. The peak of 19999 fits in int16, and seed 1 makes the hum the same on every
        // run.
        std::vector<int16_t> hum(8 * 16000);
        QRandomGenerator noise(1);
        for (std::size_t i = 0; i < hum.size(); ++i)
            hum[i] =
                int16_t(12000 * std::sin(2 * std::numbers::pi * 120 * double(i) / 16000) + noise.bounded(-8000, 8000));

        stream(hum, "ann");
        // The two value_or fallbacks differ, so two empty results cannot pass as equal.
        QCOMPARE(recognizer.recognize(sentence, {}).value_or("none"), uploaded.value_or("fresh"));
        stream(hum, "ann");
        // After ann's hum streams a second time, bo's sentence must come out exactly as it did
        // before any hum.
        QCOMPARE(stream(sentence, "bo"), streamed);
        QCOMPARE(recognizer.idleDecoders(), 1); // all of it on the one decoder
    }

    void unusableUploadsAreRefused() {
        // A 1000-byte upload limit, so small files can cross it.
        Cloud cloud({.maxUploadBytes = 1000});
        cloud.signIn();
        CloudTranscriptionService service(cloud.base(), *cloud.auth, cloud.transport, cloud.clock);
        const auto writeFile = [&](const QString& name, const QByteArray& bytes) {
            QFile file(cloud.folder.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            return file.fileName();
        };
        // 2048 bytes is over the limit: refused as audioTooLarge, with a size that is reported.
        const auto tooLarge = errorOf<CloudError>(service.transcribe(writeFile("big.m4a", QByteArray(2048, 'x')), {}));
        QCOMPARE(tooLarge->kind(), CloudError::Kind::audioTooLarge);
        QVERIFY(tooLarge->sizeMB() > 0.0);
        // Text that is not audio is refused as unsupportedMediaType, with a message saying it
        // could not be decoded.
        const auto garbage = errorOf<CloudError>(service.transcribe(writeFile("junk.m4a", "not audio at all"), {}));
        QCOMPARE(garbage->kind(), CloudError::Kind::unsupportedMediaType);
        QVERIFY(garbage->text()->contains("decoded"));
        // Asking for German is refused with the same kind of error.
        const auto german = errorOf<CloudError>(service.transcribe(writeFile("de.m4a", "x"), {.language = "de"}));
        QCOMPARE(german->kind(), CloudError::Kind::unsupportedMediaType);

        const std::optional<StoredSession> stored = cloud.sessions.load();
        QVERIFY(stored);
        const auto token = stored->accessToken;
        // A multipart body that opens its boundary and never closes it is refused with 400.
        QCOMPARE(
            cloud.raw->Post("/v1/transcribe", cloud.bearer(token), "--x\r\nbroken", "multipart/form-data; boundary=x")
                ->status,
            400);
    }

    // Uploads that would make the server read other files, or decode for hours, are refused.
    void hostileAudioIsRefused() {
        // Any audio over five seconds is refused.
        Cloud cloud({.maxAudioSeconds = 5});
        const StoredSession session = cloud.signIn();
        const auto upload = [&](const QByteArray& audio) {
            // The body is built as the application builds it, so only the audio differs from a
            // real upload.
            const QByteArray body = CloudTranscriptionService::makeBody({}, "b0undary", "a.m4a", audio);
            return cloud.raw->Post("/v1/transcribe", cloud.bearer(session.accessToken), body.toStdString(),
                                   "multipart/form-data; boundary=b0undary");
        };
        // A playlist naming a file of this machine: not an audio file, and the file is never read.
        const QString secret = speakToWav("the secret is swordfish", cloud.folder.path(), "secret");
        // A media playlist pointing at a WAV on this machine through a file URL: the answer must
        // be 415, and the words spoken in that file must never appear in it.
        const QByteArray playlist =
            "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nfile://" + secret.toUtf8() + "\n#EXT-X-ENDLIST\n";
        const auto listed = upload(playlist);
        QCOMPARE(listed->status, 415);
        QVERIFY(listed->body.find("swordfish") == std::string::npos);

        // Longer than the server takes: refused, whatever the file's size.
        const QString flac = cloud.folder.filePath("long.flac");
        // Ten seconds of mono silence at 16 kHz from ffmpeg's anullsrc, in FLAC: small in bytes
        // but twice the five-second limit, so the 413 comes from the length alone.
        QVERIFY(QProcess::execute("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "anullsrc=r=16000:cl=mono", "-t", "10",
                                             "-c:a", "flac", flac}) == 0);
        QFile file(flac);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(upload(file.readAll())->status, 413);
    }

    void textIsProcessedInEveryMode() {
        Cloud cloud;
        cloud.signIn();
        CloudProcessingService service(cloud.base(), *cloud.auth, cloud.transport);
        using Mode = ProcessingRequest::Mode;
        // The vocabulary maps zoe to Zoë, and it applies even in raw mode.
        const VocabularySnapshot vocabulary{{"Zoë", {"zoe"}}};
        QCOMPARE(runTask(service.process({"ask zoe about it", Mode::raw, {}, {}, vocabulary})),
                 QStringLiteral("ask Zoë about it"));
        // Clean mode in formal style drops the fillers, expands the contractions, and adds a
        // capital and a full stop.
        QCOMPARE(
            runTask(service.process({"um so i don't think it's ready you know", Mode::clean, {}, {}, {}, "formal"})),
            QStringLiteral("So I do not think it is ready."));
        // Names stay names: days, months, "I", and the vocabulary as the user spells it, sentence start too.
        QCOMPARE(runTask(service.process({"iphone notes for friday i'm told, may in june",
                                          Mode::clean,
                                          {},
                                          {},
                                          VocabularySnapshot{{"iPhone", {"i phone"}}},
                                          "neutral"})),
                 QStringLiteral("iPhone notes for Friday I'm told, may in June."));
        // Translation from English to Spanish is given 30 s to finish.
        QCOMPARE(runTask(service.process({"the report is ready", Mode::translate, "en", "es"}), 30000),
                 QStringLiteral("El informe está a punto."));
        const auto unsupported = errorOf<CloudError>(service.process({"hello", Mode::translate, "en", "ja"}));
        // A pair it cannot translate is refused as a provider error with its code and 501.
        QCOMPARE(unsupported, std::optional(CloudError::providerError("translation_pair_unavailable", 501)));
        const std::optional<StoredSession> stored = cloud.sessions.load();
        QVERIFY(stored);
        const auto token = stored->accessToken;
        // An unknown mode is refused with 400.
        QCOMPARE(
            cloud.raw
                ->Post("/v1/process", cloud.bearer(token), "{\"text\":\"x\",\"mode\":\"shout\"}", "application/json")
                ->status,
            400);
    }

    void vocabularyWordsExpandToSoundAlikes() {
        Cloud cloud;
        cloud.signIn();
        VocabularyClient client([&] { return cloud.base(); }, *cloud.auth, cloud.transport);
        const VocabularyExpandResponse maria = runTask(client.expand("Maria"));
        // Sound-alikes for Maria include both mariah and marie.
        QVERIFY(maria.variants.contains("mariah"));
        QVERIFY(maria.variants.contains("marie"));
        // A repeated request for the same word gives an equal response.
        QCOMPARE(runTask(client.expand("Maria")), maria);
        // A word with a diacritic expands to the form without it, and only to that.
        QCOMPARE(runTask(client.expand("Zoë")).variants, QStringList{"Zoe"});
    }

    void injectedFaultsDriveTheRetries() {
        Cloud cloud;
        cloud.signIn();
        CloudTranscriptionService service(cloud.base(), *cloud.auth, cloud.transport, cloud.clock, 10s, 10ms);
        int retries = 0;
        // Counts each retry the service makes.
        service.onRetry = [&] { ++retries; };
        // The next two transcriptions get 503; the third is answered normally, so the call
        // succeeds after exactly two retries.
        cloud.server->faults().add("/v1/transcribe", {.remaining = 2, .status = 503});
        // Qt resends a request (up to twice) when the connection closes under it: drop those too.
        cloud.server->faults().add("/v1/process", {.remaining = 3, .dropConnection = true});
        const QString audio = speakToM4a("hello", cloud.folder.path(), "h");
        QCOMPARE(errorOf<CloudError>(service.transcribe(audio, {})), std::nullopt);
        QCOMPARE(retries, 2);

        CloudProcessingService processing(cloud.base(), *cloud.auth, cloud.transport);
        // Three dropped connections use up the first send and both of Qt's resends, so processing
        // fails with network_connection_lost.
        QCOMPARE(errorOf<CloudError>(processing.process({"hi", ProcessingRequest::Mode::raw})),
                 std::optional(CloudError::network("network_connection_lost")));
    }

    // The test controls answer this machine's test tools only: not a web page (Origin), not a caller
    // without the header, and only within bounds.
    void adminControlsRefuseWebPages_data() {
        QTest::addColumn<bool>("header");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        // Asks for one 500 on /v1/me; the last row asks for status 9999 instead.
        const QString fault = R"({"path":"/v1/me","count":1,"status":500})";
        QTest::newRow("test tool") << true << QString() << fault << 204;
        QTest::newRow("no header") << false << QString() << fault << 403;
        QTest::newRow("from a web page") << true << "http://evil.example" << fault << 403;
        // With the header and no Origin, a status outside the HTTP range is refused with 400.
        QTest::newRow("status out of range") << true << QString() << R"({"path":"/v1/me","status":9999})" << 400;
    }

    void adminControlsRefuseWebPages() {
        QFETCH(bool, header);
        QFETCH(QString, origin);
        QFETCH(QString, body);
        QFETCH(int, status);
        // The fixture is built with the test controls switched on.
        Cloud cloud({.testControls = true});
        httplib::Headers headers;
        if (header)
            headers.emplace(DevCloudServer::adminHeader, "1");
        if (!origin.isEmpty())
            headers.emplace("Origin", origin.toStdString());
        QCOMPARE(cloud.raw->Post("/_admin/faults", headers, body.toStdString(), "application/json")->status, status);
        // DELETE has no body, so only the header and the Origin decide: 204 with the header and no
        // Origin, which includes the out-of-range row, and 403 otherwise.
        QCOMPARE(cloud.raw->Delete("/_admin/faults", headers)->status, header && origin.isEmpty() ? 204 : 403);
    }

    // Sessions live in the database: its file is the user's alone.
    void databaseFileIsPrivate() {
        QTemporaryDir folder;
        DevCloudOptions options;
        options.databasePath = folder.filePath("cloud.sqlite");
        options.port = 0;
        options.logRequests = false;
        { DevCloudServer server(options); }
        // Read and write bits for the group and for others.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        // None of those bits may be set on the file.
        QCOMPARE(QFileInfo(options.databasePath).permissions() & others, QFile::Permissions());
    }

    // Streaming: the chunks are recognised as they come, each answered with the words so far; finishing
    // gives what the upload would have.
    void streamedAudioIsRecognisedAsItArrives() {
        Cloud cloud;
        const StoredSession session = cloud.signIn();
        const httplib::Headers auth = cloud.bearer(session.accessToken);
        QFile wav(speakToWav("please send the quarterly report by friday", cloud.folder.path(), "s"));
        QVERIFY(wav.open(QIODevice::ReadOnly));
        // The WAV's 44-byte header is skipped, leaving raw samples.
        const QByteArray pcm = wav.readAll().mid(44); // flite's kal16 voice: 16 kHz mono s16le

        const auto opened =
            cloud.raw->Post("/v1/transcribe/sessions", auth, R"({"vocabulary":{}})", "application/json");
        QCOMPARE(opened->status, 201);
        const std::string id =
            QJsonDocument::fromJson(QByteArray::fromStdString(opened->body)).object()["id"].toString().toStdString();
        const std::string base = "/v1/transcribe/sessions/" + id;
        // 8000 bytes is 4000 samples of two bytes each, 250 ms at 16 kHz.
        const qsizetype chunk = 8000; // 250 ms
        int sequence = 0;
        QStringList partials;
        // seq counts up from 0 with each chunk.
        for (qsizetype at = 0; at < pcm.size(); at += chunk, ++sequence) {
            const auto sent = cloud.raw->Post(base + "/audio?seq=" + std::to_string(sequence), auth,
                                              pcm.mid(at, chunk).toStdString(), "audio/pcm;rate=16000;format=s16le");
            QCOMPARE(sent->status, 200);
            partials << QJsonDocument::fromJson(QByteArray::fromStdString(sent->body)).object()["partial"].toString();
        }
        qInfo("words so far: %s", qPrintable(partials.join(" | ")));
        // The first partial is empty or does not yet hold the sentence's last word, so partials
        // grow with the audio rather than arriving whole.
        QVERIFY(partials.first().isEmpty() || !partials.first().contains("friday"));
        // Halfway through the chunks, the partial already holds send.
        QVERIFY2(partials[partials.size() / 2].contains("send"), qPrintable(partials.join(" | ")));
        QVERIFY2(wordErrorRate("please send the quarterly report by friday", partials.last()) <= 0.5,
                 qPrintable(partials.last()));
        // A chunk out of order, and another account, find nothing to add to.
        QCOMPARE(cloud.raw->Post(base + "/audio?seq=0", auth, std::string(2, '\0'), "audio/pcm")->status, 409);
        const StoredSession other = cloud.signIn("bo@example.com");
        // Another account finishing this session gets 404, the same answer as for a session that
        // does not exist.
        QCOMPARE(cloud.raw->Post(base + "/finish", cloud.bearer(other.accessToken), "", "text/plain")->status, 404);

        const auto finished = cloud.raw->Post(base + "/finish", auth, "", "text/plain");
        QCOMPARE(finished->status, 200);
        const QString heard =
            QJsonDocument::fromJson(QByteArray::fromStdString(finished->body)).object()["text"].toString();
        qInfo("streamed: \"%s\"", qPrintable(heard));
        QVERIFY2(wordErrorRate("please send the quarterly report by friday", heard) <= 0.35, qPrintable(heard));
        // Finishing removes the session from the server, and finishing again gives 404.
        QCOMPARE(cloud.server->sessions().count(), 0);
        QCOMPARE(cloud.raw->Post(base + "/finish", auth, "", "text/plain")->status, 404);
    }

    void discardedAndIdleSessionsKeepNothing() {
        Cloud cloud;
        const StoredSession session = cloud.signIn();
        const httplib::Headers auth = cloud.bearer(session.accessToken);
        const auto idOf = [](const httplib::Result& result) {
            return QJsonDocument::fromJson(QByteArray::fromStdString(result->body))
                .object()["id"]
                .toString()
                .toStdString();
        };
        // An empty body is enough to open a session.
        const std::string discarded = idOf(cloud.raw->Post("/v1/transcribe/sessions", auth, "", "application/json"));
        // A discarded session answers 204, after which finishing it gives 404.
        QCOMPARE(cloud.raw->Delete("/v1/transcribe/sessions/" + discarded, auth)->status, 204);
        QCOMPARE(cloud.raw->Post("/v1/transcribe/sessions/" + discarded + "/finish", auth, "", "text/plain")->status,
                 404);
        // Opened and left alone, to be expired below.
        cloud.raw->Post("/v1/transcribe/sessions", auth, "", "application/json");
        QCOMPARE(cloud.server->sessions().count(), 1);
        // Expiring as of 11 s from now removes a session that had no traffic since it opened.
        cloud.server->sessions().expireIdle(std::chrono::steady_clock::now() + std::chrono::seconds(11));
        QCOMPARE(cloud.server->sessions().count(), 0);
        // A session asked for French is refused with 415.
        QCOMPARE(cloud.raw->Post("/v1/transcribe/sessions", auth, R"({"language":"fr"})", "application/json")->status,
                 415);
    }

    // The application's side: recognised while fed, the words so far told as they change; the file is
    // never uploaded. A discarded stream tells nothing more.
    void streamedDictationNeedsNoUpload() {
        Cloud cloud;
        cloud.signIn();
        CloudTranscriptionService upload(cloud.base(), *cloud.auth, cloud.transport, cloud.clock);
        StreamingTranscriptionService stream(cloud.base(), *cloud.auth, cloud.transport, upload);
        QStringList told;
        // Collects each words-so-far the service reports.
        stream.onHeardSoFar = [&told](const QString& words) { told << words; };
        const std::vector<float> samples =
            spokenSamples("please send the quarterly report by friday", cloud.folder.path());
        stream.begin({});
        feed(stream, samples, 0, samples.size());
        // Waits up to 20 s until the latest report holds report.
        QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty() && told.last().contains("report"), 20000);
        // removeDuplicates returns how many it removed; 0 means no words-so-far was reported
        // twice.
        QCOMPARE(told.removeDuplicates(), 0);
        // The file does not exist, so the text must come from the stream, with no upload.
        const QString heard = runTask(stream.transcribe(cloud.folder.filePath("no-such-file.m4a"), {}));
        QVERIFY2(wordErrorRate("please send the quarterly report by friday", heard) <= 0.35, qPrintable(heard));
        // Finishing closed the session on the server.
        QCOMPARE(cloud.server->sessions().count(), 0);

        stream.begin({});
        // Waits until the server has opened the second session.
        QTRY_COMPARE(cloud.server->sessions().count(), 1);
        feed(stream, samples, 0, samples.size() / 2);
        stream.discard();
        // Cleared after the discard, so anything told afterwards is a report that arrived too
        // late.
        told.clear();
        QTRY_COMPARE(cloud.server->sessions().count(), 0); // every chunk was answered before that
        QVERIFY2(told.isEmpty(), qPrintable(told.join(" | ")));
    }

    // The service going away while it finishes ends the transcription as cancelled: nobody is told the
    // user was signed out, and nothing of the service is touched afterwards.
    void aStreamGoneMidFinishIsCancelled() {
        Cloud cloud;
        cloud.signIn();
        CloudTranscriptionService upload(cloud.base(), *cloud.auth, cloud.transport, cloud.clock);
        // Held by a unique_ptr, so it can be destroyed while its transcription is still running.
        auto stream =
            std::make_unique<StreamingTranscriptionService>(cloud.base(), *cloud.auth, cloud.transport, upload);
        stream->begin({});
        QTRY_COMPARE(cloud.server->sessions().count(), 1);
        // Every session call is now answered 1.5 s late, up to 100 times, so finishing cannot
        // complete before the reset below.
        cloud.server->faults().add("/v1/transcribe/sessions/*", {.remaining = 100, .delay = 1500ms});
        // Two chunks' worth of silence, so there is audio on its way when the finish starts.
        stream->append(std::vector<float>(StreamingTranscriptionService::chunkSamples * 2, 0.0f));
        TaskProbe<QString> finishing(stream->transcribe(cloud.folder.filePath("no-such-file.m4a"), {}));
        // The finish is still waiting on the delayed answers.
        QVERIFY(!finishing.isDone());
        // Destroys the service mid-finish.
        stream.reset();
        QVERIFY(finishing.waitUntilDone(20000));
        bool cancelled = false;
        // Only a CancellationError counts; any other exception is swallowed and leaves cancelled
        // false.
        try {
            finishing.result();
        } catch (const CancellationError&) {
            cancelled = true;
        } catch (...) {
        }
        QVERIFY(cancelled);
    }

    // A stream that breaks half-way is replaced by the upload of the file: the text still comes.
    void brokenStreamFallsBackToTheUpload() {
        Cloud cloud;
        cloud.signIn();
        CloudTranscriptionService upload(cloud.base(), *cloud.auth, cloud.transport, cloud.clock);
        StreamingTranscriptionService stream(cloud.base(), *cloud.auth, cloud.transport, upload);
        const QString sentence = "please send the quarterly report by friday";
        const std::vector<float> samples = spokenSamples(sentence, cloud.folder.path());
        const QString file = speakToM4a(sentence, cloud.folder.path(), "whole");
        // Three rounds, so the same service must begin again after each fallback.
        for (int round = 0; round < 3; ++round) {
            stream.begin({});
            feed(stream, samples, 0, samples.size() / 2);
            // One 503 on the session calls breaks the stream partway through.
            cloud.server->faults().add("/v1/transcribe/sessions/*", {.remaining = 1, .status = 503});
            feed(stream, samples, 0, samples.size());
            // The text comes from uploading the whole file, and must still be heard within the
            // error bound.
            const QString heard = runTask(stream.transcribe(file, {}), 30000);
            QVERIFY2(wordErrorRate(sentence, heard) <= 0.35, qPrintable(heard));
        }
    }

    // Escape or silence: the session is gone from the server, nothing of it kept.
    void discardedStreamLeavesNoSession() {
        Cloud cloud;
        cloud.signIn();
        CloudTranscriptionService upload(cloud.base(), *cloud.auth, cloud.transport, cloud.clock);
        StreamingTranscriptionService stream(cloud.base(), *cloud.auth, cloud.transport, upload);
        stream.begin({});
        // One second of samples, 16000 at 16 kHz, before the discard.
        feed(stream, spokenSamples("hello there", cloud.folder.path()), 0, 16000);
        QTRY_COMPARE(cloud.server->sessions().count(), 1);
        stream.discard();
        // The session must be gone from the server, not only from the client.
        QTRY_COMPARE(cloud.server->sessions().count(), 0);
    }

    // A server without sessions is asked once; afterwards the upload goes alone.
    void serverWithoutStreamingIsAskedOnce() {
        Cloud cloud;
        cloud.signIn();
        CloudTranscriptionService upload(cloud.base(), *cloud.auth, cloud.transport, cloud.clock);
        StreamingTranscriptionService stream(cloud.base(), *cloud.auth, cloud.transport, upload);
        // Opening a session gets one 404, as from a server without streaming.
        cloud.server->faults().add("/v1/transcribe/sessions", {.remaining = 1, .status = 404});
        stream.begin({});
        // The transcription still gives text, from the upload.
        QTRY_VERIFY(!runTask(stream.transcribe(speakToM4a("hello", cloud.folder.path(), "h"), {}), 30000).isEmpty());
        stream.begin({});
        // On the next begin the service does not try streaming again.
        QVERIFY(!stream.isStreaming());
    }

    void garbageIsRefusedWithoutHarm() {
        Cloud cloud({.maxUploadBytes = 64 * 1024});
        const StoredSession session = cloud.signIn();
        // The fixed seed gives the same garbage on every run.
        QRandomGenerator random(20261212); // fixed seed: the same garbage every run
        const std::vector<std::pair<std::string, std::string>> targets{
            {"/v1/process", "application/json"},
            {"/v1/vocabulary/expand", "application/json"},
            {"/auth/v1/token?grant_type=refresh_token", "application/json"},
            {"/signin", "application/x-www-form-urlencoded"},
            {"/v1/transcribe", "multipart/form-data; boundary=x"},
            {"/_admin/faults", "application/json"}};
        for (int round = 0; round < 60; ++round) {
            // Between 1 and 4095 random bytes.
            QByteArray garbage(int(random.bounded(1, 4096)), Qt::Uninitialized);
            for (char& byte : garbage)
                byte = char(random.bounded(256));
            // Rounds 0, 3, ... 57, twenty of the sixty, wrap base64 text in a JSON-like shape
            // instead.
            if (round % 3 == 0) // mostly valid shapes with nonsense inside
                garbage = "{\"text\":" + garbage.toBase64().left(40) + ",\"mode\":[1],\"canonical\":{}}";
            // Sixty rounds at six targets make 360 requests, and each must be answered below 500.
            for (const auto& [path, type] : targets) {
                const auto response =
                    cloud.raw->Post(path, cloud.bearer(session.accessToken), garbage.toStdString(), type);
                QVERIFY2(response && response->status < 500, path.c_str());
            }
        }
        // The server still answers normally afterwards.
        QCOMPARE(cloud.raw->Get("/v1/me", cloud.bearer(session.accessToken))->status, 200);
    }

    void parallelTranscriptionsAllSucceed() {
        Cloud cloud;
        cloud.signIn();
        CloudTranscriptionService service(cloud.base(), *cloud.auth, cloud.transport, cloud.clock);
        const QString audio = speakToM4a("send the report", cloud.folder.path(), "p");
        std::vector<std::unique_ptr<TaskProbe<QString>>> uploads;
        // Six uploads start at once through one service.
        for (int i = 0; i < 6; ++i)
            uploads.push_back(std::make_unique<TaskProbe<QString>>(service.transcribe(audio, {})));
        for (const auto& upload : uploads) {
            QVERIFY(upload->waitUntilDone(60000));
            QVERIFY(!upload->result().isEmpty());
        }
    }

    // A chunked body is held to the same limit as a sized one, and the server reads no further: a
    // multipart one too, whose boundary never comes.
    void chunkedBodiesAreCapped_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        QTest::newRow("json") << "/v1/process"
                              << "application/json";
        QTest::newRow("multipart without its boundary") << "/v1/transcribe"
                                                        << "multipart/form-data; boundary=never";
    }

    void chunkedBodiesAreCapped() {
        QFETCH(QString, path);
        QFETCH(QString, type);
        Cloud cloud({.maxUploadBytes = 64 * 1024});
        const StoredSession session = cloud.signIn();
        const std::string block(64 * 1024, 'x');
        std::size_t sent = 0;
        // Writes 64 KiB blocks until 1 GiB is sent or a write fails because the server stopped
        // reading.
        const auto endless = [&](std::size_t, httplib::DataSink& sink) {
            sent += block.size();
            return sent < (std::size_t(1) << 30) && sink.write(block.data(), block.size());
        };
        const auto refused =
            cloud.raw->Post(path.toStdString(), cloud.bearer(session.accessToken), endless, type.toStdString());
        // The request either gets no answer, because the connection was cut, or gets 413.
        QVERIFY2(!refused || refused->status == 413, refused ? std::to_string(refused->status).c_str() : "");
        // Less than 64 MiB was sent, fewer than 1024 blocks of 64 KiB, so the server stopped
        // reading early.
        QVERIFY2(sent < 64u << 20, qPrintable(QString::number(sent)));

        const std::string small = R"({"text":"hello there","mode":"raw"})";
        const auto chunked = [&](std::size_t, httplib::DataSink& sink) {
            sink.write(small.data(), small.size());
            sink.done();
            return true;
        };
        // A fresh client, since the first one's connection may have been cut.
        httplib::Client fresh("127.0.0.1", cloud.server->url().port());
        // A small chunked body within the limit is accepted.
        QCOMPARE(fresh.Post("/v1/process", cloud.bearer(session.accessToken), chunked, "application/json")->status,
                 200);
    }

    // Connections that stall in their headers hold no worker for long, and never delay anyone else.
    void slowConnectionsDoNotStarveTheServer() {
        // A half-second deadline for the headers to arrive.
        Cloud cloud({.headerDeadline = 500ms});
        const StoredSession session = cloud.signIn();
        std::vector<std::unique_ptr<StalledConnection>> stalled;
        // Twenty connections that stall in their headers.
        for (int i = 0; i < 20; ++i)
            stalled.push_back(std::make_unique<StalledConnection>(cloud.server->url().port()));
        QElapsedTimer probe;
        probe.start();
        httplib::Client client("127.0.0.1", cloud.server->url().port());
        QCOMPARE(client.Get("/v1/me", cloud.bearer(session.accessToken))->status, 200);
        qInfo("v1/me answered in %lld ms beside 20 stalled connections", probe.elapsed());
        // /v1/me must answer within a second despite the stalled connections.
        QVERIFY2(probe.elapsed() < 1000, qPrintable(QString::number(probe.elapsed())));
        for (const auto& connection : stalled)
            QVERIFY(connection->cutWithin(2000)); // far sooner than the 10 s read time-out
    }

    // Transcriptions wait in a bounded line for the recognisers; the rest of the API stays quick meanwhile.
    void transcriptionsQueueWhileTheRestStaysQuick() {
        // At most eight transcriptions may wait in line.
        Cloud cloud({.maxTranscriptionsInLine = 8});
        const StoredSession session = cloud.signIn();
        const QString audio = speakToM4a("please send the quarterly report by friday and the minutes of the "
                                         "meeting on monday",
                                         cloud.folder.path(), "q");
        QFile file(audio);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const httplib::MultipartFormDataItems form{{"file", file.readAll().toStdString(), "a.m4a", "audio/mp4"}};
        const int port = cloud.server->url().port();
        const auto upload = [&] {
            httplib::Client client("127.0.0.1", port);
            // Two minutes, so a queued upload is not cut off by the client while it waits.
            client.set_read_timeout(120);
            const auto response = client.Post("/v1/transcribe", cloud.bearer(session.accessToken), form);
            // -1 marks an upload that got no answer.
            return response ? response->status : -1;
        };
        std::vector<std::future<int>> uploads;
        // Nine uploads at once against a line of eight.
        for (int i = 0; i < 9; ++i)
            uploads.push_back(std::async(std::launch::async, upload));

        httplib::Client prober("127.0.0.1", port);
        qint64 slowest = 0;
        // Twenty probes about 50 ms apart, about a second, while the uploads wait in line or are
        // decoded.
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer timer;
            timer.start();
            QCOMPARE(prober.Get("/v1/me", cloud.bearer(session.accessToken))->status, 200);
            slowest = std::max(slowest, timer.elapsed());
            QThread::msleep(50); // spacing of the probes, not a wait for anything
        }
        QList<int> statuses;
        QStringList shown;
        for (auto& finished : uploads) {
            statuses.append(finished.get());
            shown.append(QString::number(statuses.back()));
        }
        qInfo("v1/me took at most %lld ms; uploads answered %s", slowest, qPrintable(shown.join(u',')));
        // Even the slowest probe must answer in under 100 ms.
        QVERIFY2(slowest < 100, qPrintable(QString::number(slowest)));
        QCOMPARE(statuses.count(503), 1); // the ninth found the line full
        QCOMPARE(statuses.count(200), 8);
    }

    void pausesAreWhereLongAudioIsCut_data() {
        // Alternating lengths in milliseconds: sound, silence, sound, and so on.
        QTest::addColumn<QList<int>>("speechMs"); // alternating sound and silence
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("expectedCuts");
        // Rows: 6.4 s with a pause gives no cut, 10.4 s with a central pause gives one, 12 s
        // without a pause gives none, a pause at 1.0 to 1.4 s of 12.4 s gives none, and three
        // pieces over 18.4 s give two.
        QTest::newRow("short") << QList<int>{3000, 400, 3000} << 2 << 0;
        QTest::newRow("one pause") << QList<int>{5000, 400, 5000} << 2 << 1;
        QTest::newRow("no pause") << QList<int>{12000} << 2 << 0;
        QTest::newRow("pause far from the middle") << QList<int>{1000, 400, 11000} << 2 << 0;
        QTest::newRow("three pieces") << QList<int>{4000, 300, 4500, 300, 4000, 300, 2000} << 3 << 2;
    }
    void pausesAreWhereLongAudioIsCut() {
        QFETCH(QList<int>, speechMs);
        QFETCH(int, pieces);
        QFETCH(int, expectedCuts);
        std::vector<int16_t> samples;
        std::vector<std::pair<std::size_t, std::size_t>> pauses;
        QRandomGenerator noise(7);
        for (int i = 0; i < speechMs.size(); ++i) {
            // Milliseconds times 16 is samples at 16 kHz: 400 ms is 6400 samples.
            const std::size_t count = std::size_t(speechMs[i]) * 16;
            // Odd entries are the silences; their sample ranges are recorded.
            if (i % 2 == 1)
                pauses.emplace_back(samples.size(), samples.size() + count);
            for (std::size_t n = 0; n < count; ++n)
                samples.push_back(i % 2 == 0 ? int16_t(noise.bounded(-8000, 8000)) : int16_t(noise.bounded(-50, 50)));
        }
        const std::vector<std::size_t> cuts = PauseSplitter::cuts(samples, pieces);
        QCOMPARE(int(cuts.size()), expectedCuts);
        // Each cut must fall strictly inside one of the recorded pauses.
        for (const std::size_t cut : cuts)
            QVERIFY(std::any_of(pauses.begin(), pauses.end(),
                                [&](const auto& pause) { return cut > pause.first && cut < pause.second; }));
    }

    // Long audio is recognised in pieces on both decoders at once, the words in their order.
    void longAudioIsRecognisedInPieces() {
        SpokenSentences spoken(2);
        SpeechRecognizer& recognizer = spoken.recognizer;
        const std::vector<int16_t>& samples = spoken.samples;
        // Long enough for two of the shortest pieces PauseSplitter allows.
        QVERIFY(samples.size() >= 2 * PauseSplitter::shortestPiece);
        // One cut splits the audio into two pieces.
        QCOMPARE(PauseSplitter::cuts(samples, 2).size(), 1u);
        const auto heard = recognizer.recognize(samples, {});
        QVERIFY(heard);
        qInfo("heard \"%s\"", qPrintable(*heard));
        // Both decoders were returned after use.
        QCOMPARE(recognizer.idleDecoders(), 2); // both were lent
        // The words must be in order: the error is measured against the sentences joined in order.
        QVERIFY2(wordErrorRate(sentences.join(u' '), *heard) <= 0.25, qPrintable(*heard));
    }

    // A streamed dictation is cut as it arrives, at its pauses or, without any, between its words: finishing
    // has only the last few seconds left, and every sample is in exactly one segment.
    void streamedDictationIsCutAsItArrives_data() {
        QTest::addColumn<bool>("pauses");
        QTest::newRow("sentences with pauses") << true;
        QTest::newRow("one long sentence") << false;
    }
    void streamedDictationIsCutAsItArrives() {
        QFETCH(bool, pauses);
        SpokenSentences spoken(1);
        // Without pauses, ten words spoken continuously, so cuts can only fall between words.
        const Speech continuous = pauses ? Speech() : speakWithoutPauses(10, spoken.folder.path(), "long");
        const std::vector<int16_t> samples = pauses ? spoken.samples : samplesOfWav(continuous.wav);
        const QString said = pauses ? sentences.join(u' ') : continuous.text;
        const auto utterance = spoken.recognizer.startUtterance({});
        std::vector<SpeechRecognizer::Utterance::Segment> segments;
        int segmentsBeforeTheLastChunk = 0;
        for (std::size_t at = 0; at < samples.size(); at += 4000) {
            // The last flag is passed to feed below as its second argument, negated.
            const bool last = at + 4000 >= samples.size(); // sent after stop: no cut is made with it
            // Counted before each feed, so after the loop it holds the count from before the last
            // chunk.
            segmentsBeforeTheLastChunk = utterance->segments();
            utterance->feed({samples.begin() + at, samples.begin() + std::min(samples.size(), at + 4000)}, !last);
            for (auto& segment : utterance->takeFinished())
                segments.push_back(std::move(segment));
        }
        // Without pauses, the final chunk made no new segment.
        if (!pauses)
            QCOMPARE(utterance->segments(), segmentsBeforeTheLastChunk);
        QElapsedTimer finishing;
        finishing.start();
        // Finishing is timed; only the final few seconds should be left to decode.
        const QString heard = utterance->finish();
        qInfo("%d segments, finished in %lld ms: \"%s\"", utterance->segments(), finishing.elapsed(),
              qPrintable(heard));
        for (auto& segment : utterance->takeFinished())
            segments.push_back(std::move(segment));
        // The audio was cut at least once.
        QVERIFY(segments.size() >= 2);
        // At most a cut's worth, the chunk that made the cut due and the last one.
        QVERIFY(qint64(segments.back().samples.size()) <= SpeechRecognizer::Utterance::wordCutAfter + 2 * 4000);
        std::vector<int16_t> joined;
        QStringList words;
        for (const auto& segment : segments) {
            joined.insert(joined.end(), segment.samples.begin(), segment.samples.end());
            if (!segment.words.isEmpty())
                words << segment.words;
        }
        // The segments joined in order give back every sample exactly once.
        QVERIFY(joined == samples);
        // The segments' words, joined with spaces, are exactly what finish returned.
        QCOMPARE(words.join(u' '), heard);
        QVERIFY2(wordErrorRate(said, heard) <= 0.25, qPrintable(heard));
        // The single decoder went back to the pool once finished.
        QCOMPARE(spoken.recognizer.idleDecoders(), 1);
    }
};

// Makes CloudError known to Qt's meta-type system, so it can be held in a QVariant.
Q_DECLARE_METATYPE(CloudError)
QTEST_GUILESS_MAIN(DevCloudTest)
#include "tst_devcloud.moc"
