/*
 * Talks to the account endpoint with bearer tokens. fetch and deleteAccount pass a per-attempt
 * sender and the auth service to callWithOneRefresh; fetchEmail calls the endpoint once with a
 * token the caller supplies. Every request goes through send, which adds the Authorization header,
 * resolves the URL from the provider at that moment, and turns transport exceptions into
 * MeServiceError. fetchOnce and deleteOnce map HTTP statuses to results or MeServiceError kinds,
 * and decodeMe validates the JSON body. Each method takes a Lifetime watch before an await and
 * checks it afterwards, so a service destroyed in the meantime yields a transport error instead of
 * touching its members.
 */
#include "core/account/MeService.h"

#include "core/cloud/AuthorizedCall.h"
#include "core/cloud/NetworkErrorMapper.h"
#include "core/support/UrlPaths.h"
#include "core/system/HttpTransport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace parlanote {

namespace {

// A body that parses but is not an object, such as an array, gives an empty object here. It then
// fails on the missing id below rather than on the parse check.
MeResponse decodeMe(const QByteArray& body) {
    QJsonParseError parseError;
    const QJsonObject object = QJsonDocument::fromJson(body, &parseError).object();
    if (parseError.error != QJsonParseError::NoError)
        throw MeServiceError::decodingFailed(parseError.errorString());
    // Only the hyphenated 8-4-4-4-12 form without braces passes, so QUuid::fromString below always
    // gets a form it reads. The pattern is static, so it is compiled once.
    static const QRegularExpression uuidForm(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue email = object.value(QStringLiteral("email"));
    if (!id.isString() || !uuidForm.match(id.toString()).hasMatch())
        throw MeServiceError::decodingFailed(QStringLiteral("\"id\" is not a UUID"));
    if (!email.isString())
        throw MeServiceError::decodingFailed(QStringLiteral("\"email\" is missing or not text"));
    return {QUuid::fromString(id.toString()), email.toString()};
}

} // namespace

MeService::MeService(std::function<QUrl()> urlProvider, AuthService& auth, HttpTransport& transport)
    : m_urlProvider(std::move(urlProvider))
    , m_auth(auth)
    , m_transport(transport) {}

QCoro::Task<MeResponse> MeService::fetch(CancelToken token) {
    // A named function: g++ 12 destroys the captures of a lambda temporary inside co_await twice.
    // The second send comes after a refresh: the service may be gone by then.
    std::function<QCoro::Task<MeResponse>(QString)> send = [this, token,
                                                            watch = m_lifetime.watch()](QString accessToken) {
        if (!watch.alive())
            throw MeServiceError::transport(QStringLiteral("deallocated"));
        return fetchOnce(accessToken, token);
    };
    co_return co_await callWithOneRefresh<MeServiceError, MeResponse>(m_auth, token, std::move(send));
}

QCoro::Task<void> MeService::deleteAccount(CancelToken token) {
    std::function<QCoro::Task<void>(QString)> send = [this, token, watch = m_lifetime.watch()](QString accessToken) {
        if (!watch.alive())
            throw MeServiceError::transport(QStringLiteral("deallocated"));
        return deleteOnce(accessToken, token);
    };
    co_await callWithOneRefresh<MeServiceError, void>(m_auth, token, std::move(send));
}

// Bypasses the auth service: the token is used as given, with no refresh, so a rejected token
// surfaces directly as unauthorized.
QCoro::Task<QString> MeService::fetchEmail(QString accessToken, CancelToken token) {
    const MeResponse account = co_await fetchOnce(accessToken, token);
    co_return account.email;
}

QCoro::Task<MeResponse> MeService::fetchOnce(QString accessToken, CancelToken token) {
    const Lifetime::Watch watch = m_lifetime.watch();
    // Named locals: g++ 12 mishandles such temporaries inside a co_await expression.
    HttpHeaders headers{{"Accept", "application/json"}};
    const HttpResponse response = co_await send(QByteArray("GET"), std::move(headers), accessToken, token);
    if (!watch.alive())
        throw MeServiceError::transport(QStringLiteral("deallocated"));
    if (response.status == 200)
        co_return decodeMe(response.body);
    // Only 401 gets its own error kind; every other status except 200 becomes httpError carrying
    // the code.
    if (response.status == 401) {
        m_log.error(QStringLiteral("me_auth_failed_401"));
        throw MeServiceError::unauthorized();
    }
    m_log.error(QStringLiteral("me_http_error status=%1").arg(response.status));
    throw MeServiceError::httpError(response.status);
}

QCoro::Task<void> MeService::deleteOnce(QString accessToken, CancelToken token) {
    const Lifetime::Watch watch = m_lifetime.watch();
    // The confirmation value goes with every delete; a 400 reply is read as the server asking for
    // that confirmation.
    HttpHeaders headers{{"X-Confirm-Delete", deleteConfirmation}};
    const HttpResponse response = co_await send(QByteArray("DELETE"), std::move(headers), accessToken, token);
    if (!watch.alive())
        throw MeServiceError::transport(QStringLiteral("deallocated"));
    switch (response.status) {
    case 204:
        co_return;
    case 400:
        throw MeServiceError::deleteConfirmationRequired();
    // Unlike fetchOnce, a 401 here is not logged.
    case 401:
        throw MeServiceError::unauthorized();
    default:
        m_log.error(QStringLiteral("delete_account_http_error status=%1").arg(response.status));
        throw MeServiceError::httpError(response.status);
    }
}

QCoro::Task<HttpResponse> MeService::send(QByteArray method, HttpHeaders headers, QString accessToken,
                                          CancelToken token) {
    // Prepended, so Authorization comes before any caller headers: for a GET the order is
    // Authorization, then Accept.
    headers.prepend({"Authorization", "Bearer " + accessToken.toUtf8()});
    HttpRequest request{.method = method,
                        .url = appendingPath(m_urlProvider(), QStringLiteral("v1/me")),
                        .headers = headers,
                        .timeout = requestTimeout};
    // Only the transport's own exceptions are mapped; any derived from std::exception become a
    // transport error carrying the mapper's code.
    try {
        co_return co_await m_transport.send(std::move(request), token);
    } catch (const std::exception& error) {
        throw MeServiceError::transport(NetworkErrorMapper::code(error));
    }
}

std::optional<QDateTime> MeService::parseInternetDate(const QString& text) {
    // The pattern requires seconds and either Z or a ±hh:mm offset. It narrows Qt's ISO parser,
    // which also accepts shorter forms such as a bare date.
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?(Z|[+-]\\d{2}:\\d{2})$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
    // The pattern checks only digit counts, so out-of-range fields such as month 13 pass it and
    // are rejected here by isValid.
    return date.isValid() ? std::optional(date) : std::nullopt;
}

} // namespace parlanote
