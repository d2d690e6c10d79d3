/*
 * Table tests for how HTTP results and exceptions become cloud errors. ResponseMapper::validate
 * gets a status and body; whatever CloudError it throws is compared with an expected optional,
 * where an empty optional means the response passes. NetworkErrorMapper::code turns exceptions
 * into short codes for logs. CloudError::fromAuthFailure maps auth and other failures held as
 * exception_ptr into the error a cloud caller sees.
 */
#include "core/auth/AuthError.h"
#include "core/cloud/CloudError.h"
#include "core/cloud/NetworkErrorMapper.h"
#include "core/cloud/ResponseMapper.h"
#include "core/support/CancellationError.h"
#include "core/support/TransportError.h"
#include "core/system/HttpTransport.h"

#include <QTest>

using namespace parlanote;

// Registered so that the data tables can hold these types in typed columns.
Q_DECLARE_METATYPE(std::optional<CloudError>)
Q_DECLARE_METATYPE(CloudError)

class CloudErrorsTest : public QObject {
    Q_OBJECT

private slots:
    // Of the statuses listed, only 200 and 204 pass. 401 maps to authError, 413 and 415 read
    // optional details, 500 and 503 are server errors, and 502 is a provider error. 301, 404 and
    // 600 are unexpected statuses.
    void statusesMapToCloudErrors_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<CloudError>>("error");
        QTest::newRow("200") << 200 << QByteArray() << std::optional<CloudError>();
        QTest::newRow("204") << 204 << QByteArray() << std::optional<CloudError>();
        QTest::newRow("301") << 301 << QByteArray() << std::optional(CloudError::unexpectedStatus(301));
        QTest::newRow("401") << 401 << QByteArray() << std::optional(CloudError::authError());
        QTest::newRow("404") << 404 << QByteArray() << std::optional(CloudError::unexpectedStatus(404));
        // size_mb is read from the detail object. A plain-text body gives no size but still maps
        // to audioTooLarge.
        QTest::newRow("413 with size") << 413 << QByteArray(R"({"detail":{"size_mb":31.5}})")
                                       << std::optional(CloudError::audioTooLarge(31.5));
        QTest::newRow("413 plain text") << 413 << QByteArray("too big")
                                        << std::optional(CloudError::audioTooLarge(std::nullopt));
        QTest::newRow("415 with detail") << 415 << QByteArray(R"({"detail":"audio/ogg not accepted"})")
                                         << std::optional(CloudError::unsupportedMediaType("audio/ogg not accepted"));
        // Only a string detail becomes the media type text; an object detail gives none.
        QTest::newRow("415 detail object") << 415 << QByteArray(R"({"detail":{"type":"ogg"}})")
                                           << std::optional(CloudError::unsupportedMediaType(std::nullopt));
        QTest::newRow("500") << 500 << QByteArray() << std::optional(CloudError::serverError(500));
        QTest::newRow("502 empty body") << 502 << QByteArray()
                                        << std::optional(CloudError::providerError(std::nullopt, std::nullopt));
        QTest::newRow("502 with detail") << 502
                                         << QByteArray(R"({"detail":{"reason":"asr down","upstream_status":504}})")
                                         << std::optional(CloudError::providerError("asr down", 504));
        // reason is a number here, and both fields come out empty even though upstream_status is
        // valid. The detail is taken whole or not at all.
        QTest::newRow("502 wrong types") << 502 << QByteArray(R"({"detail":{"reason":5,"upstream_status":504}})")
                                         << std::optional(CloudError::providerError(std::nullopt, std::nullopt));
        QTest::newRow("503") << 503 << QByteArray() << std::optional(CloudError::serverError(503));
        QTest::newRow("600") << 600 << QByteArray() << std::optional(CloudError::unexpectedStatus(600));
    }

    // When validate throws nothing, thrown stays empty. One optional comparison therefore checks
    // both whether the response passes and which error it raises.
    void statusesMapToCloudErrors() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(std::optional<CloudError>, error);
        std::optional<CloudError> thrown;
        try {
            ResponseMapper::validate(HttpResponse{status, {}, body});
        } catch (const CloudError& e) {
            thrown = e;
        }
        QVERIFY(thrown == error);
    }

    // Transport errors keep their own code, and cancellation becomes cancelled. Other exceptions
    // fall back to a type name: CloudError for CloudError and runtime_error for
    // std::runtime_error.
    void networkCodes() {
        QCOMPARE(NetworkErrorMapper::code(TransportError("timed_out")), QStringLiteral("timed_out"));
        QCOMPARE(NetworkErrorMapper::code(TransportError("urlerror_301")), QStringLiteral("urlerror_301"));
        QCOMPARE(NetworkErrorMapper::code(CancellationError()), QStringLiteral("cancelled"));
        QCOMPARE(NetworkErrorMapper::code(CloudError::serverError(503)), QStringLiteral("CloudError"));
        QCOMPARE(NetworkErrorMapper::code(std::runtime_error("x")), QStringLiteral("runtime_error"));
    }

    // which indexes the errors array in authFailures. The first three auth errors all mean no
    // usable token. refreshFailed and a plain transport error both become the network error
    // auth_refresh_unavailable.
    void authFailures_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<CloudError>("mapped");
        QTest::newRow("missing token") << 0 << CloudError::missingToken();
        QTest::newRow("signed out") << 1 << CloudError::missingToken();
        QTest::newRow("rejected") << 2 << CloudError::missingToken();
        QTest::newRow("refresh failed") << 3 << CloudError::network("auth_refresh_unavailable");
        QTest::newRow("anything else") << 4 << CloudError::network("auth_refresh_unavailable");
    }

    void authFailures() {
        QFETCH(int, which);
        QFETCH(CloudError, mapped);
        const std::exception_ptr errors[] = {std::make_exception_ptr(AuthError::missingToken()),
                                             std::make_exception_ptr(AuthError::signedOut()),
                                             std::make_exception_ptr(AuthError::refreshRejected()),
                                             std::make_exception_ptr(AuthError::refreshFailed("server error 503")),
                                             std::make_exception_ptr(TransportError("timed_out"))};
        QVERIFY(CloudError::fromAuthFailure(errors[which]) == mapped);
    }
};

QTEST_GUILESS_MAIN(CloudErrorsTest)
#include "tst_clouderrors.moc"
