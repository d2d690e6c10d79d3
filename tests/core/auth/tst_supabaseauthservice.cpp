/*
 * Tests the token service's refresh rules against a real session file in a temporary folder, a
 * scripted transport and a manual clock. Each test builds an Auth fixture, stores a session with a
 * chosen number of seconds left, and queues scripted replies. It then runs currentToken or
 * refreshToken to completion with runTask, or holds the pending task in a TaskProbe. Assertions
 * check the outgoing request, the stored session afterwards, the auth.supabase log lines and the
 * error thrown. Tests with delayed replies advance the manual clock so that several callers can
 * wait on the same refresh.
 */
#include "core/auth/AuthError.h"
#include "core/auth/SessionKeychain.h"
#include "core/auth/SupabaseAuthService.h"
#include "core/support/CancellationError.h"
#include "support/CapturingLogSink.h"
#include "support/FakeHttpTransport.h"
#include "support/InMemoryBundleInfo.h"
#include "support/ManualClock.h"
#include "support/TaskRunner.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace parlanote;
using namespace parlanote::test;
using namespace std::chrono_literals;
using Reply = FakeHttpTransport::Reply;

namespace {

// Builds a token reply body with new-access and new-refresh. Keys in extra are inserted after
// those two, so they can add expiry fields or replace either token.
QByteArray tokenReply(const QJsonObject& extra = {}) {
    QJsonObject object{{"access_token", "new-access"}, {"refresh_token", "new-refresh"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        object.insert(it.key(), it.value());
    return QJsonDocument(object).toJson();
}

// The service over a real session file in a temporary folder, a scripted transport and a test clock.
struct Auth {
    // Must stay first: members are built in declaration order, and store takes its path from
    // folder while service needs store, transport and clock already built.
    QTemporaryDir folder;
    ManualClock clock;
    // The transport is given the clock, and tests rely on advancing that clock to deliver replies
    // scheduled with after.
    FakeHttpTransport transport{&clock};
    SessionKeychain store{folder.filePath("Parlanote")};
    CapturingLogSink log;
    SupabaseAuthService service{store, transport, QUrl("https://auth.example.com/base"), "anon-key", clock};

    // Wall time in seconds since the epoch, the unit StoredSession uses for expiry. For example,
    // 1234567 ms gives 1234.567.
    double now() const { return clock.wallNow().toMSecsSinceEpoch() / 1000.0; }
    // Stores old-access and old-refresh with an expiry of now plus seconds. A negative value
    // stores a session that has already expired.
    void storeSessionExpiringIn(double seconds) { store.save({"old-access", "old-refresh", now() + seconds}); }
    QStringList authLog() const { return log.messages("auth.supabase"); }
};

// Reads the AuthError out of the probe through thrownOr, passing a refreshFailed error with its
// own text as the fallback value.
template <typename T>
AuthError authErrorOf(TaskProbe<T>& probe) {
    return thrownOr(probe, AuthError::refreshFailed("no AuthError thrown"));
}

} // namespace

class SupabaseAuthServiceTest : public QObject {
    Q_OBJECT

private slots:
    // Boundary rows for the refresh margin. With 301 s or exactly 300 s left the stored token is
    // returned; with 299 s left a refresh runs and the new token comes back.
    void refreshesOnlyInsideTheMargin_data() {
        QTest::addColumn<double>("secondsLeft");
        QTest::addColumn<QString>("token");
        QTest::newRow("301 s left") << 301.0 << "old-access";
        QTest::newRow("exactly 300 s left") << 300.0 << "old-access";
        QTest::newRow("299 s left") << 299.0 << "new-access";
    }

    // The queued reply is only consumed if the service refreshes, so the request count of 0 or 1
    // shows whether the server was contacted.
    void refreshesOnlyInsideTheMargin() {
        QFETCH(double, secondsLeft);
        QFETCH(QString, token);
        Auth auth;
        auth.storeSessionExpiringIn(secondsLeft);
        auth.transport.enqueue(Reply::status(200, tokenReply({{"expires_at", auth.now() + 3600}})));
        QCOMPARE(runTask(auth.service.currentToken()), token);
        QCOMPARE(auth.transport.requests().size(), token == "new-access" ? 1 : 0);
    }

    // With 10 s left, currentToken must refresh. The test checks every part of the refresh
    // request, and that the store takes the reply's tokens and its absolute expires_at as given.
    void refreshRequestHasItsShape() {
        Auth auth;
        auth.storeSessionExpiringIn(10);
        auth.transport.enqueue(Reply::status(200, tokenReply({{"expires_at", 1900000000}})));
        runTask(auth.service.currentToken());

        const HttpRequest& request = auth.transport.requests().at(0);
        QCOMPARE(request.method, QByteArray("POST"));
        // The token path is appended to the base URL's own path, so /base stays in front of
        // /auth/v1/token.
        QCOMPARE(request.url, QUrl("https://auth.example.com/base/auth/v1/token?grant_type=refresh_token"));
        QCOMPARE(request.timeout, Duration(15s));
        QCOMPARE(request.headers,
                 (HttpHeaders{
                     {"Content-Type", "application/json"}, {"Accept", "application/json"}, {"apikey", "anon-key"}}));
        QCOMPARE(QJsonDocument::fromJson(request.body).object(), (QJsonObject{{"refresh_token", "old-refresh"}}));
        QCOMPARE(auth.store.load(), (StoredSession{"new-access", "new-refresh", 1900000000}));
    }

    // With an empty anon key the apikey header is left out entirely rather than sent empty. A base
    // URL without a path gives /auth/v1/token directly.
    void noApiKeyHeaderForAnEmptyKey() {
        Auth auth;
        SupabaseAuthService keyless(auth.store, auth.transport, QUrl("https://auth.example.com"), "", auth.clock);
        auth.storeSessionExpiringIn(10);
        auth.transport.enqueue(Reply::status(200, tokenReply()));
        runTask(keyless.currentToken());
        const HttpRequest& request = auth.transport.requests().at(0);
        QCOMPARE(request.url, QUrl("https://auth.example.com/auth/v1/token?grant_type=refresh_token"));
        for (const auto& header : request.headers)
            QVERIFY(header.first != "apikey");
    }

    // When the reply has no expires_at, expiry is expected at the refresh time plus expires_in, or
    // plus 3600 s when neither field is present.
    void expiryWithoutExpiresAt_data() {
        QTest::addColumn<QJsonObject>("times");
        QTest::addColumn<double>("lifetime");
        QTest::newRow("expires_in") << QJsonObject{{"expires_in", 1800}} << 1800.0;
        QTest::newRow("neither") << QJsonObject{} << 3600.0;
    }

    void expiryWithoutExpiresAt() {
        QFETCH(QJsonObject, times);
        QFETCH(double, lifetime);
        Auth auth;
        auth.storeSessionExpiringIn(10);
        // Moving the clock after storing makes the expected expiry count from the moment of
        // refresh. Stored at T and refreshed at T+5, an expires_in of 1800 must give T+1805, not
        // T+1800.
        auth.clock.advance(5s);
        auth.transport.enqueue(Reply::status(200, tokenReply(times)));
        runTask(auth.service.refreshToken());
        QCOMPARE(auth.store.load()->expiresAt, auth.now() + lifetime);
    }

    // Ten callers start before the delayed reply arrives. Only one request reaches the transport,
    // and all ten get its token, so later callers join the refresh already running.
    void concurrentCallersShareOneRefresh() {
        Auth auth;
        auth.storeSessionExpiringIn(100);
        auth.transport.enqueue(Reply::status(200, tokenReply({{"expires_in", 3600}})).after(2s));
        std::vector<std::unique_ptr<TaskProbe<QString>>> callers;
        for (int i = 0; i < 10; ++i)
            callers.push_back(std::make_unique<TaskProbe<QString>>(auth.service.currentToken()));
        auth.clock.advance(2s);
        QCOMPARE(auth.transport.requests().size(), 1);
        for (const auto& caller : callers)
            QCOMPARE(caller->result(), QStringLiteral("new-access"));
    }

    // Failure is shared too. The session has expired, so there is no token to fall back on, and
    // all ten callers get the one 503 error. The stored session survives the server error.
    void concurrentCallersShareOneFailure() {
        Auth auth;
        auth.storeSessionExpiringIn(-10);
        auth.transport.enqueue(Reply::status(503).after(1s));
        std::vector<std::unique_ptr<TaskProbe<QString>>> callers;
        for (int i = 0; i < 10; ++i)
            callers.push_back(std::make_unique<TaskProbe<QString>>(auth.service.currentToken()));
        auth.clock.advance(1s);
        QCOMPARE(auth.transport.requests().size(), 1);
        for (const auto& caller : callers)
            QCOMPARE(authErrorOf(*caller), AuthError::refreshFailed("server error 503"));
        QVERIFY(auth.store.load().has_value());
    }

    // Cancelling one waiter ends only that waiter. The shared refresh still finishes for the
    // second caller and writes the new tokens to the store.
    void cancelledWaiterLeavesTheRefreshToTheOthers() {
        Auth auth;
        auth.storeSessionExpiringIn(100);
        auth.transport.enqueue(Reply::status(200, tokenReply()).after(1s));
        CancelSource impatient;
        TaskProbe<QString> first(auth.service.currentToken(impatient.token()));
        TaskProbe<QString> second(auth.service.currentToken());
        impatient.cancel();
        QVERIFY_THROWS_EXCEPTION(CancellationError, first.result());
        auth.clock.advance(1s);
        QCOMPARE(second.result(), QStringLiteral("new-access"));
        QCOMPARE(auth.store.load()->accessToken, QStringLiteral("new-access"));
    }

    // With 120 s left the old token is inside the margin but still valid. A 503 during the refresh
    // is logged, and the old token is returned instead of an error.
    void failedRefreshFallsBackToAValidToken() {
        Auth auth;
        auth.storeSessionExpiringIn(120);
        auth.transport.enqueue(Reply::status(503));
        QCOMPARE(runTask(auth.service.currentToken()), QStringLiteral("old-access"));
        QCOMPARE(auth.authLog(), (QStringList{"supabase_refresh_5xx status=503",
                                              "currentToken_refresh_failed_using_valid_access_token"}));
        QVERIFY(auth.store.load().has_value());
    }

    // On an expired session a 401 through currentToken signs out. The rejection is logged, the
    // session and its file are removed, and signedOut is thrown.
    void rejectedRefreshAfterExpirySignsOut() {
        Auth auth;
        auth.storeSessionExpiringIn(-1);
        auth.transport.enqueue(Reply::status(401));
        TaskProbe<QString> probe(auth.service.currentToken());
        QCOMPARE(authErrorOf(probe), AuthError::signedOut());
        QVERIFY(auth.authLog().contains("supabase_refresh_4xx status=401"));
        QVERIFY(!auth.service.hasSession());
        QVERIFY(!QFile::exists(auth.store.filePath()));
    }

    // The same 401 through refreshToken gives refreshRejected and keeps the session, so in these
    // tests only currentToken signs out on rejection.
    void rejectedRefreshThroughRefreshTokenKeepsTheSession() {
        Auth auth;
        auth.storeSessionExpiringIn(-1);
        auth.transport.enqueue(Reply::status(401));
        TaskProbe<void> probe(auth.service.refreshToken());
        QCOMPARE(authErrorOf(probe), AuthError::refreshRejected());
        QVERIFY(auth.service.hasSession());
    }

    // Redirects and 2xx statuses other than 200 are logged under the 5xx label with their status.
    // A transport failure is logged and reported by the error's type name, TransportError.
    void failedRefreshAfterExpiryIsPassedOn_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<QString>("text");
        QTest::newRow("redirect") << 302 << ""
                                  << "supabase_refresh_5xx status=302"
                                  << "server error 302";
        QTest::newRow("other 2xx") << 204 << ""
                                   << "supabase_refresh_5xx status=204"
                                   << "server error 204";
        QTest::newRow("no answer") << 0 << "timed_out"
                                   << "supabase_refresh_network_error type=TransportError"
                                   << "TransportError";
    }

    // These failures come back as refreshFailed with the row's text, log exactly one line, and
    // leave the session in place.
    void failedRefreshAfterExpiryIsPassedOn() {
        QFETCH(int, status);
        QFETCH(QString, failure);
        QFETCH(QString, logLine);
        QFETCH(QString, text);
        Auth auth;
        auth.storeSessionExpiringIn(-1);
        // An empty failure string selects a plain status reply. Otherwise the transport fails with
        // that code and gives no status.
        auth.transport.enqueue(failure.isEmpty() ? Reply::status(status) : Reply::failure(failure));
        TaskProbe<QString> probe(auth.service.currentToken());
        QCOMPARE(authErrorOf(probe), AuthError::refreshFailed(text));
        QCOMPARE(auth.authLog(), QStringList{logLine});
        QVERIFY(auth.service.hasSession());
    }

    // Status-200 bodies that cannot form a session: text that is not JSON, a missing
    // refresh_token, and an expires_at given as a string instead of a number.
    void unusableTokenReplyEndsTheSession_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not JSON") << QByteArray("<html>");
        QTest::newRow("no refresh token") << QByteArray(R"({"access_token":"a"})");
        QTest::newRow("expiry as text") << QByteArray(R"({"access_token":"a","refresh_token":"r","expires_at":"x"})");
    }

    // An unusable 200 reply is handled like a rejection: the session is cleared and currentToken
    // throws signedOut.
    void unusableTokenReplyEndsTheSession() {
        QFETCH(QByteArray, body);
        Auth auth;
        auth.storeSessionExpiringIn(-1);
        auth.transport.enqueue(Reply::status(200, body));
        TaskProbe<QString> probe(auth.service.currentToken());
        QCOMPARE(authErrorOf(probe), AuthError::signedOut());
        QVERIFY(!auth.service.hasSession());
    }

    // With nothing stored, currentToken fails with missingToken and sends no request.
    void noSessionIsMissingToken() {
        Auth auth;
        TaskProbe<QString> probe(auth.service.currentToken());
        QCOMPARE(authErrorOf(probe), AuthError::missingToken());
        QVERIFY(auth.transport.requests().isEmpty());
    }

    // fromBundle is given a supabaseURL value that is not a URL and no other entries. The request
    // then goes to placeholderURL's host and carries no apikey header.
    void bundleValuesChooseTheServer() {
        Auth auth;
        InMemoryBundleInfo bundle({{BundleInfo::supabaseURL, "not a url"}});
        auto service = SupabaseAuthService::fromBundle(bundle, auth.store, auth.transport, auth.clock);
        auth.storeSessionExpiringIn(-1);
        auth.transport.enqueue(Reply::status(200, tokenReply()));
        runTask(service->currentToken());
        const HttpRequest& request = auth.transport.requests().at(0);
        QCOMPARE(request.url.host(), SupabaseAuthService::placeholderURL.host());
        for (const auto& header : request.headers)
            QVERIFY(header.first != "apikey");
    }
};

// Runs the slots without a GUI application. The moc include supplies the Q_OBJECT code for a class
// defined in a .cpp file.
QTEST_GUILESS_MAIN(SupabaseAuthServiceTest)
#include "tst_supabaseauthservice.moc"
