#pragma once

#include "core/auth/AuthService.h"
#include "core/auth/RefreshSerializer.h"
#include "core/support/Lifetime.h"
#include "core/support/Logger.h"
#include "core/system/HttpTransport.h"

#include <QUrl>

namespace parlanote {

class BundleInfo;
class Clock;
class HttpTransport;
class SessionStore;

// The auth service the application uses: the stored session, renewed against the auth server's token
// endpoint when less than 300 seconds are left, one refresh on the wire at a time.
class SupabaseAuthService final : public AuthService {
public:
    static inline const QUrl placeholderURL = QUrl(QStringLiteral("https://auth.parlanote.invalid"));
    static constexpr auto requestTimeout = std::chrono::seconds(15);
    // Signing out waits for the server this long at most.
    static constexpr auto revokeTimeout = std::chrono::seconds(5);

    SupabaseAuthService(SessionStore& store, HttpTransport& transport, QUrl supabaseURL, QString supabaseAnonKey,
                        Clock& clock);
    // Reads "SupabaseURL" (the placeholder when missing or not a URL) and "SupabaseAnonKey".
    static std::unique_ptr<SupabaseAuthService> fromBundle(const BundleInfo& bundle, SessionStore& store,
                                                           HttpTransport& transport, Clock& clock);

    QCoro::Task<QString> currentToken(CancelToken token = {}) override;
    QCoro::Task<void> refreshToken(CancelToken token = {}) override;
    QCoro::Task<void> revokeSession() override;
    void signOut() override;
    bool hasSession() override;

    SessionStore& store() const { return m_store; }

private:
    QCoro::Task<void> performRefresh();
    HttpRequest authRequest(const QString& path, Duration timeout) const;
    void saveRefreshed(const QByteArray& body);
    double nowSeconds() const;

    SessionStore& m_store;
    HttpTransport& m_transport;
    QUrl m_supabaseURL;
    QString m_supabaseAnonKey;
    Clock& m_clock;
    RefreshSerializer m_serializer;
    Lifetime m_lifetime;
    Logger m_log{LogCategory::AuthSupabase};
};

} // namespace parlanote
