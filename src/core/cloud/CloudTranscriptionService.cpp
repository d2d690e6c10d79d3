/*
 * Uploads a recording for transcription and retries within a time budget. transcribe() reads the
 * whole file once into a multipart Upload, and every attempt reuses its body, boundary and
 * size-based timeout unchanged. attempt() supplies a token and refreshes it once on 401, and
 * send() performs one POST and maps its outcome. The retry loop runs on the injected Clock, so its
 * deadline and back-off sleeps follow that clock, and a Lifetime watch stops it once the service
 * is gone.
 */
#include "core/cloud/CloudTranscriptionService.h"

#include "core/auth/AuthService.h"
#include "core/cloud/AuthorizedCall.h"
#include "core/cloud/CloudError.h"
#include "core/cloud/NetworkErrorMapper.h"
#include "core/cloud/ResponseMapper.h"
#include "core/support/CancellationError.h"
#include "core/support/UrlPaths.h"
#include "core/system/HttpTransport.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <cmath>

namespace parlanote {

namespace {

constexpr char crlf[] = "\r\n";

// One text part: the boundary line, its Content-Disposition header, a blank line, then the value,
// each ended by CRLF.
void appendField(QByteArray& body, const QString& boundary, const char* name, const QString& value) {
    body += "--" + boundary.toUtf8() + crlf;
    body += QByteArray("Content-Disposition: form-data; name=\"") + name + '"' + crlf + crlf;
    body += value.toUtf8() + crlf;
}

QString vocabularyJson(const VocabularySnapshot& vocabulary) {
    QJsonObject object;
    for (auto it = vocabulary.begin(); it != vocabulary.end(); ++it)
        object.insert(it.key(), QJsonArray::fromStringList(it.value()));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

struct CloudTranscriptionService::Upload {
    QString boundary;
    QByteArray body;
    Duration timeout;
};

CloudTranscriptionService::CloudTranscriptionService(QUrl baseURL, AuthService& auth, HttpTransport& transport,
                                                     Clock& clock, Duration deliveryBudget, Duration retryBaseDelay)
    : m_baseURL(std::move(baseURL))
    , m_auth(auth)
    , m_transport(transport)
    , m_clock(clock)
    , m_deliveryBudget(deliveryBudget)
    , m_retryBaseDelay(retryBaseDelay) {}

QByteArray CloudTranscriptionService::makeBody(const TranscriptionRequest& request, const QString& boundary,
                                               const QString& fileName, const QByteArray& audio) {
    QByteArray body;
    const auto addIfPresent = [&](const char* name, const std::optional<QString>& value) {
        // A field that is absent or empty is left out rather than sent as an empty part.
        if (value && !value->isEmpty())
            appendField(body, boundary, name, *value);
    };
    addIfPresent("language", request.language);
    // An empty vocabulary is skipped here, because its JSON would still be the non-empty text {}.
    if (request.vocabulary && !request.vocabulary->isEmpty())
        addIfPresent("vocabulary", vocabularyJson(*request.vocabulary));
    addIfPresent("audio_rms_bucket", request.audioRmsBucket);
    addIfPresent("request_key", request.requestKey);

    body += "--" + boundary.toUtf8() + crlf;
    body += "Content-Disposition: form-data; name=\"file\"; filename=\"" + fileName.toUtf8() + '"' + crlf;
    body += QByteArray("Content-Type: audio/m4a") + crlf + crlf;
    body += audio + crlf;
    body += "--" + boundary.toUtf8() + "--" + crlf;
    return body;
}

Duration CloudTranscriptionService::timeoutFor(double sizeMB) {
    // Example: 5 MiB gives 30 + 10 = 40 s, and an empty file gives exactly 30 s.
    return seconds(std::max(30.0, 30.0 + 2.0 * sizeMB));
}

Duration CloudTranscriptionService::retryDelay(Duration base, int attempt) {
    // Example with a 400 ms base: attempt 1 waits 400 ms, and attempt 3 waits 400 × 4 = 1600 ms.
    return std::chrono::duration_cast<Duration>(base * std::pow(2.0, attempt - 1));
}

QCoro::Task<QString> CloudTranscriptionService::transcribe(QString audioPath, TranscriptionRequest request,
                                                           CancelToken token) {
    QFile file(audioPath);
    // A missing file and one that will not open both report audioFileMissing, so callers see one
    // error for an unreadable recording.
    if (!file.exists())
        throw CloudError::audioFileMissing();
    const double sizeMB = QFileInfo(file).size() / 1048576.0;
    const QString boundary = QStringLiteral("Boundary-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!file.open(QIODevice::ReadOnly))
        throw CloudError::audioFileMissing();
    const Upload upload{boundary, makeBody(request, boundary, QFileInfo(file).fileName(), file.readAll()),
                        timeoutFor(sizeMB)};
    file.close();

    const Lifetime::Watch watch = m_lifetime.watch();
    // The budget is measured from the first attempt. With the defaults and attempts that fail at
    // once, the retries wait 0.4, 0.8, 1.6, 3.2 and 6.4 s. The failure at 12.4 s is past the 10 s
    // deadline and is rethrown, after six attempts.
    const MonotonicTime deadline = m_clock.monotonicNow() + m_deliveryBudget;
    int attemptCount = 0;
    for (;;) {
        std::exception_ptr failure;
        bool transient = false;
        try {
            co_return co_await attempt(upload, token);
        } catch (const CancellationError&) {
            throw;
        } catch (const CloudError& error) {
            failure = std::current_exception();
            transient = error.isTransient();
        }
        // A cancelled token takes precedence over the cloud error just caught.
        token.throwIfCancelled();
        // The deadline is only looked at after a failure: an attempt that started in time runs to its end.
        if (!transient || !watch.alive() || m_clock.monotonicNow() >= deadline)
            std::rethrow_exception(failure);
        ++attemptCount;
        if (onRetry)
            onRetry();
        m_log.error(QStringLiteral("transcribe_retry attempt=%1 code=%2")
                        .arg(attemptCount)
                        .arg(NetworkErrorMapper::code(failure)));
        try {
            co_await m_clock.sleep(retryDelay(m_retryBaseDelay, attemptCount), token);
        } catch (const CancellationError&) {
            // The next attempt notices the cancellation.
        }
        // If the service went away during the sleep, the loop ends with missingToken instead of
        // starting another attempt.
        if (!watch.alive())
            throw CloudError::missingToken();
    }
}

QCoro::Task<QString> CloudTranscriptionService::attempt(const Upload& upload, CancelToken token) {
    const Lifetime::Watch watch = m_lifetime.watch();
    QString accessToken = co_await cloudAccessToken(m_auth, token);
    // This is checked after each token await, because the service may have been destroyed while
    // the token was fetched.
    if (!watch.alive())
        throw CloudError::missingToken();
    try {
        co_return co_await send(upload, accessToken, token);
    } catch (const CloudError& error) {
        if (error.kind() != CloudError::Kind::authError)
            throw;
    }
    // There is only one refresh per attempt. A second 401 propagates as authError, which is not
    // transient, so the outer loop stops.
    accessToken = co_await cloudAccessToken(m_auth, token, true);
    if (!watch.alive())
        throw CloudError::missingToken();
    co_return co_await send(upload, accessToken, token);
}

QCoro::Task<QString> CloudTranscriptionService::send(const Upload& upload, QString accessToken, CancelToken token) {
    HttpRequest request{.method = "POST",
                        .url = appendingPath(m_baseURL, QStringLiteral("v1/transcribe")),
                        .headers = {{"Authorization", "Bearer " + accessToken.toUtf8()},
                                    {"Accept", "application/json"},
                                    {"Content-Type", "multipart/form-data; boundary=" + upload.boundary.toUtf8()}},
                        .body = upload.body,
                        .timeout = upload.timeout};
    const Lifetime::Watch watch = m_lifetime.watch();
    HttpResponse response;
    try {
        response = co_await m_transport.send(std::move(request), token);
    } catch (const std::exception& error) {
        const QString code = NetworkErrorMapper::code(error);
        // A cancelled request becomes CancellationError here, not network("cancelled"), so
        // transcribe() rethrows it instead of retrying it as a transient network failure.
        if (token.isCancelled() || code == u"cancelled")
            throw CancellationError();
        if (watch.alive())
            m_log.error(QStringLiteral("transcribe_network_error code=%1").arg(code));
        throw CloudError::network(code);
    }
    // The size limit is applied before the status is looked at.
    if (response.body.size() > maxReplyBytes)
        throw CloudError::invalidResponse();
    ResponseMapper::validate(response);
    co_return ResponseMapper::decodeText(response.body);
}

} // namespace parlanote
