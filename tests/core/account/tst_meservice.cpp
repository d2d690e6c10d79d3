/*
 * Exercises MeService against a fake HTTP transport and a fake auth service. Each test builds a
 * fresh Account fixture, queues canned replies, runs fetch or deleteAccount to completion, then
 * inspects the recorded requests, the auth fake's refresh count and the captured log. Together the
 * tests pin down the request shape and a single refresh-and-retry on 401. They also cover how
 * refresh, decoding and HTTP failures map to MeServiceError kinds, which delete statuses count as
 * success, that the base URL is read again on every call, and which date strings parseInternetDate
 * accepts.
 */
#include "core/account/MeService.h"
#include "core/support/TransportError.h"
#include "support/CapturingLogSink.h"
#include "support/FakeAuthService.h"
#include "support/FakeHttpTransport.h"
#include "support/ManualClock.h"
#include "support/TaskRunner.h"

#include <QTest>

using namespace parlanote;
using namespace parlanote::test;
using namespace std::chrono_literals;
using Reply = FakeHttpTransport::Reply;

namespace {

// The id is upper-case without braces, yet fetchReadsTheAccount expects it to equal a lower-case
// braced QUuid, so the service must parse the id rather than keep it as text.
const QByteArray account = R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","email":"ana@example.com","plan":"free"})";

// Members are declared in dependency order, so the transport gets the clock and the service gets
// auth and transport only after they exist. The service is given a lambda over baseURL rather than
// a URL, which is what lets baseURLIsReadAtEachCall change the address after construction.
struct Account {
    ManualClock clock;
    FakeHttpTransport transport{&clock};
    FakeAuthService auth;
    CapturingLogSink log;
    QUrl baseURL{"https://api.example.com"};
    MeService service{[this] { return baseURL; }, auth, transport};
};

template <typename T>
MeServiceError meErrorOf(TaskProbe<T>& probe) {
    // The fallback's marker message differs from every error these tests expect, so a task that
    // throws no MeServiceError can never compare equal by accident.
    return thrownOr(probe, MeServiceError::transport("no MeServiceError thrown"));
}

} // namespace

class MeServiceTest : public QObject {
    Q_OBJECT

private slots:
    void fetchReadsTheAccount() {
        Account a;
        a.transport.enqueue(Reply::status(200, account));
        const MeResponse me = runTask(a.service.fetch());
        QCOMPARE(me.email, QStringLiteral("ana@example.com"));
        QCOMPARE(me.id, QUuid("{6f9619ff-8b86-d011-b42d-00c04fc964ff}"));
        const HttpRequest& request = a.transport.requests().at(0);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.url, QUrl("https://api.example.com/v1/me"));
        // Fetch uses a 15-second timeout and sends exactly these two headers with Authorization
        // first; unauthorizedRefreshesAndRetriesOnce relies on that order when it reads
        // headers.at(0).
        QCOMPARE(request.timeout, Duration(15s));
        QCOMPARE(request.headers, (HttpHeaders{{"Authorization", "Bearer token-1"}, {"Accept", "application/json"}}));
    }

    // One 401 leads to exactly one refresh and one retry, and the retry must carry the token the
    // fake hands out after refreshing, token-2 instead of token-1.
    void unauthorizedRefreshesAndRetriesOnce() {
        Account a;
        a.transport.enqueue(Reply::status(401));
        a.transport.enqueue(Reply::status(200, account));
        QCOMPARE(runTask(a.service.fetch()).email, QStringLiteral("ana@example.com"));
        QCOMPARE(a.transport.requests().size(), 2);
        QCOMPARE(a.auth.refreshCalls, 1);
        QCOMPARE(a.transport.requests().at(1).headers.at(0).second, QByteArray("Bearer token-2"));
    }

    void failedRefreshIsATransportError() {
        Account a;
        a.transport.enqueue(Reply::status(401));
        // The refresh failure is a TransportError; the service must wrap its message with a
        // "refresh failed: " prefix in a transport-kind MeServiceError rather than let it escape
        // unchanged.
        a.auth.refreshError = std::make_exception_ptr(TransportError("not_connected_to_internet"));
        TaskProbe<MeResponse> probe(a.service.fetch());
        QCOMPARE(meErrorOf(probe), MeServiceError::transport("refresh failed: not_connected_to_internet"));
    }

    void secondUnauthorizedIsThrown() {
        Account a;
        // Every request gets a 401, so the retry fails as well; the service stops after the second
        // attempt, logs one auth message per failed response and throws unauthorized.
        a.transport.setHandler([](const HttpRequest&) { return Reply::status(401); });
        TaskProbe<MeResponse> probe(a.service.fetch());
        QCOMPARE(meErrorOf(probe), MeServiceError::unauthorized());
        QCOMPARE(a.log.messages("auth"), (QStringList{"me_auth_failed_401", "me_auth_failed_401"}));
    }

    void fetchFailures_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        // An id that is not a UUID and a missing email are both decoding failures even though the
        // status is 200.
        QTest::newRow("id not a UUID") << 200 << QByteArray(R"({"id":"42","email":"a@b.c"})")
                                       << int(MeServiceError::Kind::decodingFailed);
        QTest::newRow("no email") << 200 << QByteArray(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF"})")
                                  << int(MeServiceError::Kind::decodingFailed);
        // A 500 with an empty body is reported as httpError, not as a failure to decode that empty
        // body.
        QTest::newRow("500") << 500 << QByteArray() << int(MeServiceError::Kind::httpError);
    }

    void fetchFailures() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        Account a;
        a.transport.enqueue(Reply::status(status, body));
        TaskProbe<MeResponse> probe(a.service.fetch());
        QCOMPARE(int(meErrorOf(probe).kind()), kind);
    }

    void deleteReplies_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("kind"); // -1: success
        QTest::addColumn<QStringList>("log");
        // Only 204 counts as a successful delete; 400 means the server wants confirmation, and any
        // other status, even 200, is an httpError that is also logged with its status.
        QTest::newRow("204") << 204 << -1 << QStringList{};
        QTest::newRow("400") << 400 << int(MeServiceError::Kind::deleteConfirmationRequired) << QStringList{};
        QTest::newRow("200") << 200 << int(MeServiceError::Kind::httpError)
                             << QStringList{"delete_account_http_error status=200"};
    }

    void deleteReplies() {
        QFETCH(int, status);
        QFETCH(int, kind);
        QFETCH(QStringList, log);
        Account a;
        a.transport.enqueue(Reply::status(status));
        TaskProbe<void> probe(a.service.deleteAccount());
        // A void task has no value, so success is mapped to -1 to share one column with the error
        // kinds.
        QCOMPARE(probe.threw() ? int(meErrorOf(probe).kind()) : -1, kind);
        QCOMPARE(a.log.messages("auth"), log);
        const HttpRequest& request = a.transport.requests().at(0);
        QCOMPARE(request.method, QByteArray("DELETE"));
        // Unlike fetch, the delete request sends no Accept header; besides the bearer token it
        // carries a fixed confirmation header value.
        QCOMPARE(request.headers,
                 (HttpHeaders{{"Authorization", "Bearer token-1"}, {"X-Confirm-Delete", "nnyyucdkgjww-lju"}}));
    }

    void baseURLIsReadAtEachCall() {
        Account a;
        a.transport.setHandler([](const HttpRequest&) { return Reply::status(200, account); });
        runTask(a.service.fetch());
        // The second request must follow the new base; v1/me is appended to the base path, so the
        // port and the /api prefix are both kept.
        a.baseURL = QUrl("http://10.0.0.5:9000/api");
        runTask(a.service.fetch());
        QCOMPARE(a.transport.requests().at(1).url, QUrl("http://10.0.0.5:9000/api/v1/me"));
    }

    void internetDates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Fractional seconds and numeric offsets are accepted, while a timestamp without a zone or
        // a bare date is rejected.
        QTest::newRow("fractional") << "2026-03-01T12:30:45.123Z" << true;
        QTest::newRow("whole seconds") << "2026-03-01T12:30:45Z" << true;
        QTest::newRow("offset") << "2026-03-01T12:30:45+02:00" << true;
        QTest::newRow("no zone") << "2026-03-01T12:30:45" << false;
        QTest::newRow("date only") << "2026-03-01" << false;
    }

    void internetDates() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(MeService::parseInternetDate(text).has_value(), valid);
    }
};

QTEST_GUILESS_MAIN(MeServiceTest)
#include "tst_meservice.moc"
