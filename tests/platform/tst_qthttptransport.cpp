/*
 * Checks QtHttpTransport against a loopback server and a ManualClock. Any HTTP status, 404 and 503
 * included, comes back as a response. Timeouts and refused or dropped connections surface as
 * TransportError, and cancellation as CancellationError. Timeouts run on the injected clock, so
 * the timeout test advances time by hand instead of waiting. failureCode turns a failed probe into
 * its error code for comparison.
 */
#include "core/support/CancellationError.h"
#include "core/support/TransportError.h"
#include "platform/linux/QtHttpTransport.h"
#include "support/LoopbackHttpServer.h"
#include "support/ManualClock.h"
#include "support/TaskRunner.h"

#include <QTest>

using namespace parlanote;
using namespace parlanote::test;
using namespace std::chrono_literals;

class QtHttpTransportTest : public QObject {
    Q_OBJECT

private:
    // Returns the sentinel when result() throws no TransportError, so a success fails the
    // comparison; other exception types propagate.
    static QString failureCode(TaskProbe<HttpResponse>& probe) {
        try {
            probe.result();
        } catch (const TransportError& error) {
            return error.code();
        }
        return QStringLiteral("no TransportError");
    }

private slots:
    void returnsAnyAnswerAsAResponse_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("ok") << 200;
        QTest::newRow("not found") << 404;
        QTest::newRow("server error") << 503;
    }

    // Non-2xx statuses are not errors: body and headers come back as for 200.
    void returnsAnyAnswerAsAResponse() {
        QFETCH(int, status);
        LoopbackHttpServer server;
        server.enqueue({.status = status, .body = R"({"text":"hello"})", .headers = {{"X-Request-Id", "abc"}}});
        ManualClock clock;
        QtHttpTransport transport(clock);

        HttpRequest request{.method = "POST",
                            .url = server.url(QStringLiteral("/v1/process")),
                            .headers = {{"Authorization", "Bearer t0ken"}, {"Content-Type", "application/json"}},
                            .body = R"({"text":"hi"})"};
        const HttpResponse response = runTask(transport.send(std::move(request)));

        QCOMPARE(response.status, status);
        QCOMPARE(response.body, QByteArray(R"({"text":"hello"})"));
        // Header lookup ignores case: x-request-id finds X-Request-Id.
        QCOMPARE(response.header("x-request-id"), QByteArray("abc"));
        QCOMPARE(response.header("Content-Type"), QByteArray("application/json"));
        const auto received = server.received();
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].method, QByteArray("POST"));
        QCOMPARE(received[0].path, QByteArray("/v1/process"));
        // Request method, path, headers and body reach the server as sent; its header lookup also
        // ignores case.
        QCOMPARE(received[0].header("authorization"), QByteArray("Bearer t0ken"));
        QCOMPARE(received[0].body, QByteArray(R"({"text":"hi"})"));
    }

    // The 60s delay keeps the request open; the 15s timeout counts on ManualClock, so 14s leaves
    // it pending and one more second reaches 15s and fails it with timed_out.
    void timesOutOnItsClock() {
        LoopbackHttpServer server;
        server.enqueue({.delay = 60s});
        ManualClock clock;
        QtHttpTransport transport(clock);
        HttpRequest request{.url = server.url(), .timeout = 15s};
        TaskProbe<HttpResponse> probe(transport.send(std::move(request)));
        // Wait until the request has reached the server, so the clock is advanced only while it is
        // open.
        QTRY_COMPARE(server.received().size(), 1);

        clock.advance(14s);
        QVERIFY(!probe.isDone());
        clock.advance(1s);
        QVERIFY(probe.isDone());
        QCOMPARE(failureCode(probe), QStringLiteral("timed_out"));
    }

    void refusedConnectionCannotConnectToHost() {
        ManualClock clock;
        QtHttpTransport transport(clock);
        // closedPort gives a port with no listener, so the connection is refused.
        HttpRequest request{.url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpServer::closedPort()))};
        TaskProbe<HttpResponse> probe(transport.send(std::move(request)));
        QVERIFY(probe.waitUntilDone());
        QCOMPARE(failureCode(probe), QStringLiteral("cannot_connect_to_host"));
    }

    void droppedConnectionIsLost() {
        LoopbackHttpServer server;
        server.enqueue({.dropConnection = true});
        ManualClock clock;
        QtHttpTransport transport(clock);
        HttpRequest request{.url = server.url()};
        TaskProbe<HttpResponse> probe(transport.send(std::move(request)));
        QVERIFY(probe.waitUntilDone());
        QCOMPARE(failureCode(probe), QStringLiteral("network_connection_lost"));
    }

    void cancelAbortsTheRequest() {
        LoopbackHttpServer server;
        server.enqueue({.delay = 60s});
        ManualClock clock;
        QtHttpTransport transport(clock);
        CancelSource source;
        HttpRequest request{.url = server.url()};
        TaskProbe<HttpResponse> probe(transport.send(std::move(request), source.token()));
        QTRY_COMPARE(server.received().size(), 1);

        // Cancelling completes the probe at once with CancellationError and leaves no timer
        // pending on the clock.
        source.cancel();
        QVERIFY(probe.isDone());
        QVERIFY_THROWS_EXCEPTION(CancellationError, probe.result());
        QCOMPARE(clock.pendingCount(), 0);
    }

    void unknownFailuresGetAStableCode() {
        // Errors with no named code fall back to urlerror_ plus the enum value, 301 for
        // ProtocolUnknownError; mapped errors get a name.
        QCOMPARE(QtHttpTransport::codeFor(QNetworkReply::ProtocolUnknownError), QStringLiteral("urlerror_301"));
        QCOMPARE(QtHttpTransport::codeFor(QNetworkReply::SslHandshakeFailedError),
                 QStringLiteral("secure_connection_failed"));
    }
};

QTEST_GUILESS_MAIN(QtHttpTransportTest)
#include "tst_qthttptransport.moc"
