/*
 * Keeps the stored session usable against a Supabase auth server. currentToken serves the stored
 * token or renews it through the RefreshSerializer, which runs performRefresh; performRefresh
 * posts the refresh token, and saveRefreshed decodes the answer and stores it. revokeSession first
 * gets a current token and then posts a logout. Each step that awaits takes a Lifetime watch
 * beforehand and throws CancellationError if the service was destroyed in the meantime, so no
 * member is touched after that.
 */
#include "core/auth/SupabaseAuthService.h"

#include "core/auth/AuthError.h"
#include "core/auth/SessionStore.h"
#include "core/support/CancellationError.h"
#include "core/support/UrlPaths.h"
#include "core/system/BundleInfo.h"
#include "core/system/HttpTransport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace parlanote {

namespace {

// A refresh answer before its expiry is settled; either time may be absent, and saveRefreshed
// decides between them.
struct RefreshResponse {
    QString accessToken;
    QString refreshToken;
    std::optional<double> expiresAt;
    std::optional<double> expiresIn;
};

// Both tokens are required; the two times are optional but must be numbers when present.
std::optional<RefreshResponse> decodeRefreshResponse(const QByteArray& body) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue access = object.value(QStringLiteral("access_token"));
    const QJsonValue refresh = object.value(QStringLiteral("refresh_token"));
    if (!access.isString() || !refresh.isString())
        return std::nullopt;
    RefreshResponse response{access.toString(), refresh.toString(), std::nullopt, std::nullopt};
    // Both times are checked the same way: absent or JSON null leaves the field empty, while a
    // non-number such as "3600" rejects the whole answer.
    for (auto [key, field] : {std::pair{"expires_at", &response.expiresAt}, {"expires_in", &response.expiresIn}}) {
        const QJsonValue value = object.value(QLatin1StringView(key));
        if (value.isUndefined() || value.isNull())
            continue;
        if (!value.isDouble())
            return std::nullopt;
        *field = value.toDouble();
    }
    return response;
}

// Rethrows the held exception to test its type. Only an AuthError of kind refreshRejected gives
// true; any other kind or type gives false.
bool isRefreshRejected(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const AuthError& authError) {
        return authError.kind() == AuthError::Kind::refreshRejected;
    } catch (...) {
        return false;
    }
}

} // namespace

SupabaseAuthService::SupabaseAuthService(SessionStore& store, HttpTransport& transport, QUrl supabaseURL,
                                         QString supabaseAnonKey, Clock& clock)
    : m_store(store)
    , m_transport(transport)
    , m_supabaseURL(std::move(supabaseURL))
    , m_supabaseAnonKey(std::move(supabaseAnonKey))
    , m_clock(clock)
    , m_serializer(clock) {}

std::unique_ptr<SupabaseAuthService> SupabaseAuthService::fromBundle(const BundleInfo& bundle, SessionStore& store,
                                                                     HttpTransport& transport, Clock& clock) {
    // A value that is missing, invalid in strict mode or has no scheme (e.g. "example.com/auth")
    // is replaced by placeholderURL.
    const QUrl configured(bundle.string(BundleInfo::supabaseURL).value_or(QString()), QUrl::StrictMode);
    const bool usable = configured.isValid() && !configured.scheme().isEmpty();
    return std::make_unique<SupabaseAuthService>(store, transport, usable ? configured : placeholderURL,
                                                 bundle.string(BundleInfo::supabaseAnonKey).value_or(QString()), clock);
}

double SupabaseAuthService::nowSeconds() const {
    // Wall-clock seconds with millisecond precision, on the same scale as
    // StoredSession::expiresAt.
    return m_clock.wallNow().toMSecsSinceEpoch() / 1000.0;
}

QCoro::Task<QString> SupabaseAuthService::currentToken(CancelToken token) {
    const std::optional<StoredSession> session = m_store.load();
    if (!session)
        throw AuthError::missingToken();
    // The stored token is returned while at least the margin remains; e.g. with a 300 s margin, a
    // token expiring in 301 s is returned as is, and one expiring in 299 s is renewed first.
    if (session->expiresAt - nowSeconds() >= RefreshSerializer::refreshMarginSeconds)
        co_return session->accessToken;

    const Lifetime::Watch watch = m_lifetime.watch();
    std::exception_ptr failure;
    // Cancellation propagates at once. Any other failure is held, so that the old token can still
    // be weighed below.
    try {
        co_await m_serializer.refresh(
            m_store, [this] { return performRefresh(); }, token);
    } catch (const CancellationError&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // The service may have been destroyed while the refresh was awaited; throwing here keeps
    // m_store from being read.
    if (!watch.alive())
        throw CancellationError();
    if (!failure) {
        // The new token is read back from the store, not taken from the refresh. An empty store at
        // this point means the session was removed in the meantime.
        const std::optional<StoredSession> refreshed = m_store.load();
        if (!refreshed)
            throw AuthError::signedOut();
        co_return refreshed->accessToken;
    }
    // A failed refresh is bridged by the old token for as long as that one is still valid.
    if (nowSeconds() < session->expiresAt) {
        m_log.error(QStringLiteral("currentToken_refresh_failed_using_valid_access_token"));
        co_return session->accessToken;
    }
    // Only a refused refresh token ends the session. Network failures and server failures on an
    // expired token are rethrown, and the session is kept.
    if (isRefreshRejected(failure)) {
        signOut();
        throw AuthError::signedOut();
    }
    std::rethrow_exception(failure);
}

QCoro::Task<void> SupabaseAuthService::refreshToken(CancelToken token) {
    // Always goes through the serializer, however much time the token has left.
    co_await m_serializer.refresh(
        m_store, [this] { return performRefresh(); }, token);
}

// The auth server's logout: the session's tokens, access and refresh, stop working there.
QCoro::Task<void> SupabaseAuthService::revokeSession() {
    // Without a stored session there is nothing to revoke, and no request is sent.
    if (!m_store.load())
        co_return;
    const Lifetime::Watch watch = m_lifetime.watch();
    const QString accessToken = co_await currentToken(); // renewed first when it is about to run out
    if (!watch.alive())
        throw CancellationError();
    HttpResponse response;
    // A logout may be sent twice: a connection the server closed meanwhile gets a second one.
    for (int attempt = 1;; ++attempt) {
        HttpRequest request = authRequest(QStringLiteral("auth/v1/logout"), revokeTimeout);
        request.headers.append({"Authorization", "Bearer " + accessToken.toUtf8()});
        try {
            response = co_await m_transport.send(std::move(request));
            break;
        } catch (const std::exception& error) {
            if (!watch.alive())
                throw CancellationError();
            // Any exception from send gets exactly one retry, and only while the service still
            // exists. The second failure becomes refreshFailed with the error's type name.
            if (attempt == 2)
                throw AuthError::refreshFailed(typeNameOf(error));
        }
    }
    // Already gone at the server is as good as revoked.
    if ((response.status < 200 || response.status > 299) && response.status != 401 && response.status != 404)
        throw AuthError::refreshFailed(QStringLiteral("server error %1").arg(response.status));
}

HttpRequest SupabaseAuthService::authRequest(const QString& path, Duration timeout) const {
    // Every auth call is a JSON POST to a path under the configured base. The apikey header is
    // added only when a key was configured.
    HttpRequest request{.method = "POST", .url = appendingPath(m_supabaseURL, path), .timeout = timeout};
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    if (!m_supabaseAnonKey.isEmpty())
        request.headers.append({"apikey", m_supabaseAnonKey.toUtf8()});
    return request;
}

// Never throws: a failed removal is only logged at debug level, so error paths can call it without
// a handler of their own.
void SupabaseAuthService::signOut() {
    try {
        m_store.remove();
    } catch (const std::exception& error) {
        // Nobody can act on a session file that would not go away; the cache is empty regardless.
        Logger(LogCategory::Auth).debug(QStringLiteral("sign_out_delete_failed type=%1").arg(typeNameOf(error)));
    }
}

bool SupabaseAuthService::hasSession() {
    return m_store.load().has_value();
}

QCoro::Task<void> SupabaseAuthService::performRefresh() {
    const std::optional<StoredSession> session = m_store.load();
    if (!session)
        throw AuthError::signedOut();

    HttpRequest request = authRequest(QStringLiteral("auth/v1/token"), requestTimeout);
    // An empty base URL, possible only through the constructor, is refused before any request is
    // sent.
    request.url.setQuery(QStringLiteral("grant_type=refresh_token"));
    if (!request.url.isValid() || m_supabaseURL.isEmpty())
        throw AuthError::refreshFailed(QStringLiteral("invalid URL"));
    request.body = QJsonDocument(QJsonObject{{QStringLiteral("refresh_token"), session->refreshToken}})
                       .toJson(QJsonDocument::Compact);

    const Lifetime::Watch watch = m_lifetime.watch();
    HttpResponse response;
    try {
        response = co_await m_transport.send(std::move(request));
    } catch (const std::exception& error) {
        if (!watch.alive())
            throw CancellationError();
        const QString type = typeNameOf(error);
        m_log.error(QStringLiteral("supabase_refresh_network_error type=%1").arg(type));
        throw AuthError::refreshFailed(type);
    }
    // The service went away while the answer was on its way: nothing of it may be touched.
    if (!watch.alive())
        throw CancellationError();

    // Only 200 counts as success. 4xx means the refresh token was refused; every other status is
    // treated as a server failure.
    if (response.status == 200) {
        saveRefreshed(response.body);
    } else if (response.status >= 400 && response.status <= 499) {
        m_log.error(QStringLiteral("supabase_refresh_4xx status=%1").arg(response.status));
        throw AuthError::refreshRejected();
    } else {
        m_log.error(QStringLiteral("supabase_refresh_5xx status=%1").arg(response.status));
        throw AuthError::refreshFailed(QStringLiteral("server error %1").arg(response.status));
    }
}

// A 200 that cannot be used ends the session: the old refresh token has been spent.
void SupabaseAuthService::saveRefreshed(const QByteArray& body) {
    const std::optional<RefreshResponse> decoded = decodeRefreshResponse(body);
    if (!decoded) {
        signOut();
        throw AuthError::signedOut();
    }
    // An absolute expires_at wins; otherwise the expiry is now plus expires_in, with 3600 s when
    // neither is given. E.g. expires_in 1800 at now = 1000 gives 2800.
    const double expiry = decoded->expiresAt.value_or(nowSeconds() + decoded->expiresIn.value_or(3600));
    try {
        // If the new session cannot be written, the store would keep the spent refresh token, so
        // the session is removed instead.
        m_store.save(StoredSession{decoded->accessToken, decoded->refreshToken, expiry});
    } catch (const std::exception& error) {
        m_log.error(QStringLiteral("auth_refresh_save_failed type=%1").arg(typeNameOf(error)));
        signOut();
        throw AuthError::signedOut();
    }
}

} // namespace parlanote
