/*
 * Posts a word to the vocabulary expansion endpoint with a bearer token and decodes the canonical
 * form and variants it returns. expand wraps expandOnce in callWithOneRefresh, which supplies the
 * access token for each attempt; the Lifetime watch lets an attempt detect that the client was
 * destroyed while it waited and fail with a "deallocated" transport error instead of touching
 * members.
 */
#include "core/vocabulary/VocabularyClient.h"

#include "core/cloud/ApiClientError.h"
#include "core/cloud/AuthorizedCall.h"
#include "core/support/UrlPaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace parlanote {

namespace {

VocabularyExpandResponse decodeExpansion(const QByteArray& body) {
    QJsonParseError parseError;
    // A body that is valid JSON but not an object yields an empty object, which then fails the
    // field check below rather than the parse check.
    const QJsonObject object = QJsonDocument::fromJson(body, &parseError).object();
    if (parseError.error != QJsonParseError::NoError)
        throw VocabularyClientError::decodingFailed(parseError.errorString());
    const QJsonValue canonical = object.value(QStringLiteral("canonical"));
    const QJsonValue variants = object.value(QStringLiteral("variants"));
    if (!canonical.isString() || !variants.isArray())
        throw VocabularyClientError::decodingFailed(QStringLiteral("\"canonical\" or \"variants\" is missing"));
    QStringList list;
    // Any non-string element rejects the whole answer; an empty array is accepted and gives no
    // variants.
    for (const QJsonValue& variant : variants.toArray()) {
        if (!variant.isString())
            throw VocabularyClientError::decodingFailed(QStringLiteral("a variant is not text"));
        list.append(variant.toString());
    }
    return {canonical.toString(), list};
}

} // namespace

VocabularyClient::VocabularyClient(std::function<QUrl()> urlProvider, AuthService& auth, HttpTransport& transport)
    : m_urlProvider(std::move(urlProvider))
    , m_auth(auth)
    , m_transport(transport) {}

QCoro::Task<VocabularyExpandResponse> VocabularyClient::expand(QString canonical, CancelToken token) {
    // A named function: g++ 12 destroys the captures of a lambda temporary inside co_await twice.
    // The second send comes after a refresh: the client may be gone by then.
    std::function<QCoro::Task<VocabularyExpandResponse>(QString)> send =
        [this, canonical, token, watch = m_lifetime.watch()](QString accessToken) {
            if (!watch.alive())
                throw VocabularyClientError::transport(QStringLiteral("deallocated"));
            return expandOnce(canonical, accessToken, token);
        };
    co_return co_await callWithOneRefresh<VocabularyClientError, VocabularyExpandResponse>(m_auth, token,
                                                                                           std::move(send));
}

QCoro::Task<VocabularyExpandResponse> VocabularyClient::expandOnce(QString canonical, QString accessToken,
                                                                   CancelToken token) {
    HttpRequest request{
        .method = "POST",
        .url = appendingPath(m_urlProvider(), QStringLiteral("v1/vocabulary/expand")),
        .headers = {{"Authorization", "Bearer " + accessToken.toUtf8()},
                    {"Content-Type", "application/json"},
                    {"Accept", "application/json"}},
        .body = QJsonDocument(QJsonObject{{QStringLiteral("canonical"), canonical}}).toJson(QJsonDocument::Compact),
        .timeout = requestTimeout};
    // Taken before the await: once send resumes, the watch tells whether this client still exists
    // before m_log or other members are used.
    const Lifetime::Watch watch = m_lifetime.watch();
    HttpResponse response;
    try {
        response = co_await m_transport.send(std::move(request), token);
    } catch (const std::exception& error) {
        // Any std::exception from the transport is turned into a code text by NetworkErrorMapper
        // and rethrown as a vocabulary transport error.
        throw VocabularyClientError::transport(NetworkErrorMapper::code(error));
    }
    if (!watch.alive())
        throw VocabularyClientError::transport(QStringLiteral("deallocated"));
    // Only 200 counts as success; any other 2xx, such as 204, falls through to httpError.
    if (response.status == 200)
        co_return decodeExpansion(response.body);
    // A 401 is reported as unauthorized rather than as an HTTP error, so it can be told apart from
    // other statuses; a 500, for example, becomes httpError(500).
    if (response.status == 401) {
        m_log.error(QStringLiteral("vocabulary_expand_auth_failed_401"));
        throw VocabularyClientError::unauthorized();
    }
    m_log.error(QStringLiteral("vocabulary_expand_http_error status=%1").arg(response.status));
    throw VocabularyClientError::httpError(response.status);
}

} // namespace parlanote
