/*
 * Sends one processing request to the cloud. process() encodes the request once, gets an access
 * token through accessTokenFor, and hands both to send. send builds the POST, maps transport
 * failures to network errors and checks the answer through ResponseMapper. A 401 triggers a single
 * refreshed token and a second send; anything else, including a second 401, reaches the caller
 * unchanged.
 */
#include "core/cloud/CloudProcessingService.h"

#include "core/auth/AuthService.h"
#include "core/cloud/AuthorizedCall.h"
#include "core/cloud/CloudError.h"
#include "core/cloud/NetworkErrorMapper.h"
#include "core/cloud/ResponseMapper.h"
#include "core/support/CancellationError.h"
#include "core/support/UrlPaths.h"
#include "core/system/HttpTransport.h"

namespace parlanote {

CloudProcessingService::CloudProcessingService(QUrl baseURL, AuthService& auth, HttpTransport& transport)
    : m_baseURL(std::move(baseURL))
    , m_auth(auth)
    , m_transport(transport) {}

QCoro::Task<QString> CloudProcessingService::process(ProcessingRequest request, CancelToken token) {
    const QByteArray body = request.toJson();
    // The first try takes the current token without forcing a refresh; only a 401 below asks for a
    // refreshed one.
    QString accessToken = co_await accessTokenFor(token, false);
    try {
        co_return co_await send(body, accessToken, token);
    } catch (const CloudError& error) {
        if (error.kind() != CloudError::Kind::authError)
            throw;
    }
    accessToken = co_await accessTokenFor(token, true);
    co_return co_await send(body, accessToken, token);
}

// A cancelled call surfaces as a network error here, as everywhere in this service.
QCoro::Task<QString> CloudProcessingService::accessTokenFor(CancelToken token, bool refreshFirst) {
    try {
        co_return co_await cloudAccessToken(m_auth, token, refreshFirst);
    } catch (const CancellationError&) {
        throw CloudError::network(QStringLiteral("cancelled"));
    }
}

QCoro::Task<QString> CloudProcessingService::send(QByteArray body, QString accessToken, CancelToken token) {
    HttpRequest request{.method = "POST",
                        .url = appendingPath(m_baseURL, QStringLiteral("v1/process")),
                        .headers = {{"Authorization", "Bearer " + accessToken.toUtf8()},
                                    {"Accept", "application/json"},
                                    {"Content-Type", "application/json"}},
                        .body = body,
                        .timeout = requestTimeout};
    // The watch tells whether this service still exists after the await; the logger is a member,
    // so it is used only while the watch is alive.
    const Lifetime::Watch watch = m_lifetime.watch();
    HttpResponse response;
    try {
        response = co_await m_transport.send(std::move(request), token);
    } catch (const std::exception& error) {
        const QString code = NetworkErrorMapper::code(error);
        if (watch.alive())
            m_log.error(QStringLiteral("process_network_error code=%1").arg(code));
        throw CloudError::network(code);
    }
    // The size limit is checked before the status, so an oversized answer is invalidResponse even
    // when it carries an error status.
    if (response.body.size() > maxReplyBytes)
        throw CloudError::invalidResponse();
    ResponseMapper::validate(response);
    co_return ResponseMapper::decodeText(response.body);
}

} // namespace parlanote
