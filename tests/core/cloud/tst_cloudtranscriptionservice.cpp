/*
 * Tests the audio upload client: first the multipart body builder alone, then transcribe against a
 * scripted transport, a fake auth service and a manual clock. The Upload fixture writes a dummy
 * audio file of a chosen size, counts retries through the service's onRetry hook, and records the
 * clock time of each request so the retry schedule can be checked exactly. Tests cover retries
 * after transient failures and server errors, one refresh and resend on 401, final errors for
 * client errors and unusable replies, a missing file, and cancellation during a retry wait.
 */
#include "core/auth/AuthError.h"
#include "core/cloud/CloudError.h"
#include "core/cloud/CloudTranscriptionService.h"
#include "core/support/CancellationError.h"
#include "support/CapturingLogSink.h"
#include "support/FakeAuthService.h"
#include "support/FakeHttpTransport.h"
#include "support/ManualClock.h"
#include "support/TaskRunner.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace parlanote;
using namespace parlanote::test;
using namespace std::chrono_literals;
using Reply = FakeHttpTransport::Reply;

namespace {

// A complete successful reply; transcribe is expected to return only its text field.
const QByteArray okReply = R"({"text":"hello world","language":"en","duration_seconds":1.5})";

// The service against a scripted transport; every request is stamped with the clock's time.
struct Upload {
    QTemporaryDir folder;
    ManualClock clock;
    FakeHttpTransport transport{&clock};
    FakeAuthService auth;
    CapturingLogSink log;
    CloudTranscriptionService service{QUrl("https://api.example.com/base"), auth, transport, clock};
    // Elapsed clock time of each request. It is filled only when answerWith installs the handler,
    // not for queued replies.
    QList<Duration> sentAt;
    int retries = 0;

    Upload() {
        // The 401 resend does not count here, as secondUnauthorizedIsFinal shows with retries at
        // 0, so this counts only backoff retries.
        service.onRetry = [this] { ++retries; };
    }
    // Writes size bytes to a fixed name in the temporary folder. That name later appears as the
    // filename of the file part.
    QString audioFile(qint64 size = 5) {
        const QString path = folder.filePath("parlanote_A.m4a");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(size, 'a'));
        return path;
    }
    // Answers every request with the reply made for it, noting when it was sent.
    void answerWith(std::function<Reply(int attempt)> reply) {
        // The attempt number passed to reply is the count of requests seen so far, starting at 1.
        transport.setHandler([this, reply](const HttpRequest&) {
            sentAt << clock.elapsed();
            return reply(sentAt.size());
        });
    }
};

CloudError cloudErrorOf(TaskProbe<QString>& probe) {
    return thrownOr(probe, CloudError::decodingFailed("no CloudError thrown"));
}

} // namespace

class CloudTranscriptionServiceTest : public QObject {
    Q_OBJECT

private slots:
    // The text fields come in the order language, vocabulary, audio_rms_bucket, request_key, then
    // the file part, each opened by --B and separated with CRLF. Vocabulary keys come out sorted,
    // with Anna before Zoë, and an empty list stays [].
    void bodyWithEveryField() {
        const TranscriptionRequest request{"de", VocabularySnapshot{{"Zoë", {"Zoe", "Zoey"}}, {"Anna", {}}}, "quiet",
                                           "0F3C-KEY"};
        const QByteArray expected = "--B\r\n"
                                    "Content-Disposition: form-data; name=\"language\"\r\n\r\n"
                                    "de\r\n"
                                    "--B\r\n"
                                    "Content-Disposition: form-data; name=\"vocabulary\"\r\n\r\n"
                                    "{\"Anna\":[],\"Zoë\":[\"Zoe\",\"Zoey\"]}\r\n"
                                    "--B\r\n"
                                    "Content-Disposition: form-data; name=\"audio_rms_bucket\"\r\n\r\n"
                                    "quiet\r\n"
                                    "--B\r\n"
                                    "Content-Disposition: form-data; name=\"request_key\"\r\n\r\n"
                                    "0F3C-KEY\r\n"
                                    "--B\r\n"
                                    "Content-Disposition: form-data; name=\"file\"; filename=\"rec.m4a\"\r\n"
                                    "Content-Type: audio/m4a\r\n\r\n"
                                    "abc\r\n"
                                    "--B--\r\n";
        QCOMPARE(CloudTranscriptionService::makeBody(request, "B", "rec.m4a", "abc"), expected);
    }

    // An empty language, an empty vocabulary and absent optional fields are all left out, leaving
    // only the file part.
    void bodyWithoutFields() {
        const TranscriptionRequest request{"", VocabularySnapshot{}, std::nullopt, std::nullopt};
        QCOMPARE(CloudTranscriptionService::makeBody(request, "B", "rec.m4a", "x"),
                 QByteArray("--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"rec.m4a\"\r\n"
                            "Content-Type: audio/m4a\r\n\r\nx\r\n--B--\r\n"));
    }

    // The timeout depends on file size: an empty file gets 30 s and a 2 MiB file gets 34 s.
    void requestCarriesTokenBoundaryAndTimeout_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<Duration>("timeout");
        QTest::newRow("empty file") << qint64(0) << Duration(30s);
        QTest::newRow("2 MiB") << qint64(2 * 1024 * 1024) << Duration(34s);
    }

    void requestCarriesTokenBoundaryAndTimeout() {
        QFETCH(qint64, size);
        QFETCH(Duration, timeout);
        Upload upload;
        upload.transport.enqueue(Reply::status(200, okReply));
        QCOMPARE(runTask(upload.service.transcribe(upload.audioFile(size), {})), QStringLiteral("hello world"));

        const HttpRequest& request = upload.transport.requests().at(0);
        QCOMPARE(request.url, QUrl("https://api.example.com/base/v1/transcribe"));
        QCOMPARE(request.timeout, timeout);
        // Headers are expected in a fixed order: Authorization, then Accept, then the multipart
        // Content-Type at index 2.
        QCOMPARE(request.headers.at(0), (std::pair<QByteArray, QByteArray>("Authorization", "Bearer token-1")));
        QCOMPARE(request.headers.at(1), (std::pair<QByteArray, QByteArray>("Accept", "application/json")));
        // The boundary is Boundary- followed by 36 hex digits and dashes, the shape of a UUID
        // string. The body must close with that same boundary.
        const auto boundary = QRegularExpression("^multipart/form-data; boundary=(Boundary-[0-9A-F-]{36})$")
                                  .match(QString::fromUtf8(request.headers.at(2).second));
        QVERIFY(boundary.hasMatch());
        QVERIFY(request.body.endsWith("--" + boundary.captured(1).toUtf8() + "--\r\n"));
        QVERIFY(request.body.contains("filename=\"parlanote_A.m4a\""));
    }

    // Every attempt fails. Requests go out at 0, 0.4, 1.2, 2.8, 6.0 and 12.4 s, so the waits of
    // 0.4, 0.8, 1.6, 3.2 and 6.4 s double each time. The sixth failure is final, even though the
    // 60 s advance would leave room for a further 12.8 s wait.
    void transientFailuresAreRetriedWithinTheBudget() {
        Upload upload;
        upload.answerWith([](int) { return Reply::failure("not_connected_to_internet"); });
        TaskProbe<QString> probe(upload.service.transcribe(upload.audioFile(), {}));
        upload.clock.advance(60s);

        QCOMPARE(upload.sentAt, (QList<Duration>{0ms, 400ms, 1200ms, 2800ms, 6000ms, 12400ms}));
        QVERIFY(cloudErrorOf(probe) == CloudError::network("not_connected_to_internet"));
        QCOMPARE(upload.retries, 5);
        // Each of the six attempts logs the network code, while the retry line names the error
        // type CloudError instead.
        QCOMPARE(
            upload.log.messages("cloud.transcribe").count("transcribe_network_error code=not_connected_to_internet"),
            6);
        QVERIFY(upload.log.messages("cloud.transcribe").contains("transcribe_retry attempt=5 code=CloudError"));
    }

    // A 503 or 502 first reply is retried after 0.4 s and then succeeds. A 404 or 413 ends the
    // call at once with no second request.
    void serverErrorRetriedClientErrorNot_data() {
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<QList<Duration>>("sentAt");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("503 retried after 0.4 s") << 503 << QList<Duration>{0ms, 400ms} << true;
        QTest::newRow("502 retried") << 502 << QList<Duration>{0ms, 400ms} << true;
        QTest::newRow("404 thrown at once") << 404 << QList<Duration>{0ms} << false;
        QTest::newRow("413 thrown at once") << 413 << QList<Duration>{0ms} << false;
    }

    void serverErrorRetriedClientErrorNot() {
        QFETCH(int, firstStatus);
        QFETCH(QList<Duration>, sentAt);
        QFETCH(bool, succeeds);
        Upload upload;
        upload.answerWith(
            [&](int attempt) { return attempt == 1 ? Reply::status(firstStatus) : Reply::status(200, okReply); });
        TaskProbe<QString> probe(upload.service.transcribe(upload.audioFile(), {}));
        upload.clock.advance(5s);
        QCOMPARE(upload.sentAt, sentAt);
        QCOMPARE(!probe.threw(), succeeds);
    }

    // A single 401 leads to exactly one refresh call. The resend carries token-2 where the first
    // request carried token-1.
    void unauthorizedRefreshesOnceAndResends() {
        Upload upload;
        upload.answerWith([](int attempt) { return attempt == 1 ? Reply::status(401) : Reply::status(200, okReply); });
        QCOMPARE(runTask(upload.service.transcribe(upload.audioFile(), {})), QStringLiteral("hello world"));
        QCOMPARE(upload.auth.refreshCalls, 1);
        QCOMPARE(upload.transport.requests().at(0).headers.at(0).second, QByteArray("Bearer token-1"));
        QCOMPARE(upload.transport.requests().at(1).headers.at(0).second, QByteArray("Bearer token-2"));
    }

    // Two 401s end with authError after two requests. retries stays 0 and the 20 s advance sends
    // nothing more, so the auth path does not use the backoff loop.
    void secondUnauthorizedIsFinal() {
        Upload upload;
        upload.answerWith([](int) { return Reply::status(401); });
        TaskProbe<QString> probe(upload.service.transcribe(upload.audioFile(), {}));
        upload.clock.advance(20s);
        QVERIFY(cloudErrorOf(probe) == CloudError::authError());
        QCOMPARE(upload.transport.requests().size(), 2);
        QCOMPARE(upload.retries, 0);
    }

    // A signedOut error from the token source becomes missingToken before any request is sent.
    void signedOutBeforeSending() {
        Upload upload;
        upload.auth.tokenError = std::make_exception_ptr(AuthError::signedOut());
        TaskProbe<QString> probe(upload.service.transcribe(upload.audioFile(), {}));
        QVERIFY(cloudErrorOf(probe) == CloudError::missingToken());
        QVERIFY(upload.transport.requests().isEmpty());
    }

    // A 200 body over 8 MiB is invalidResponse. JSON without text, or a body that is not JSON, is
    // decodingFailed. None of these is retried.
    void unusableRepliesAreFinal_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        // One byte over the 8 MiB limit.
        QTest::newRow("over 8 MiB") << QByteArray(8 * 1024 * 1024 + 1, ' ') << int(CloudError::Kind::invalidResponse);
        QTest::newRow("no text") << QByteArray(R"({"language":"en"})") << int(CloudError::Kind::decodingFailed);
        QTest::newRow("not JSON") << QByteArray("<html>") << int(CloudError::Kind::decodingFailed);
    }

    void unusableRepliesAreFinal() {
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        Upload upload;
        upload.transport.enqueue(Reply::status(200, body));
        TaskProbe<QString> probe(upload.service.transcribe(upload.audioFile(), {}));
        QCOMPARE(int(cloudErrorOf(probe).kind()), kind);
        QCOMPARE(upload.transport.requests().size(), 1);
    }

    // A path that does not exist fails with audioFileMissing before the transport is used.
    void missingFileSendsNothing() {
        Upload upload;
        TaskProbe<QString> probe(upload.service.transcribe(upload.folder.filePath("gone.m4a"), {}));
        QVERIFY(cloudErrorOf(probe) == CloudError::audioFileMissing());
        QVERIFY(upload.transport.requests().isEmpty());
    }

    // Unlike process, cancellation here ends with CancellationError itself. The 20 s advance after
    // it sends no third request.
    void cancellationIsNeverRetried() {
        Upload upload;
        upload.answerWith([](int) { return Reply::status(503); });
        CancelSource source;
        TaskProbe<QString> probe(upload.service.transcribe(upload.audioFile(), {}, source.token()));
        upload.clock.advance(500ms); // second attempt failed; sleeping 0.8 s
        source.cancel();
        upload.clock.advance(20s);
        QVERIFY_THROWS_EXCEPTION(CancellationError, probe.result());
        QCOMPARE(upload.sentAt.size(), 2);
    }
};

QTEST_GUILESS_MAIN(CloudTranscriptionServiceTest)
#include "tst_cloudtranscriptionservice.moc"
