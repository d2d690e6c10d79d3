#pragma once

#include "core/cloud/ApiClientError.h"
#include "core/support/CancelToken.h"
#include "core/support/Lifetime.h"
#include "core/support/Logger.h"
#include "core/system/HttpTransport.h"

#include <QDateTime>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <qcoro/qcorotask.h>

namespace parlanote {

class AuthService;
class HttpTransport;
struct HttpResponse;

// The signed-in user's account record.
struct MeResponse {
    QUuid id;
    QString email;
    bool operator==(const MeResponse&) const = default;
};

// Client of "v1/me": reads the account (the menu bar's ping) and deletes it. The base URL is read at
// each call, so a changed server address takes effect on the next request.
class MeService {
public:
    static constexpr auto requestTimeout = std::chrono::seconds(15);
    static inline const QByteArray deleteConfirmation = "nnyyucdkgjww-lju";

    MeService(std::function<QUrl()> urlProvider, AuthService& auth, HttpTransport& transport);

    // Throws MeServiceError, or the auth service's own error when there is no token.
    QCoro::Task<MeResponse> fetch(CancelToken token = {});
    QCoro::Task<void> deleteAccount(CancelToken token = {});
    // The e-mail of the account a token not yet saved belongs to; throws MeServiceError.
    QCoro::Task<QString> fetchEmail(QString accessToken, CancelToken token = {});

    // Dates in the account's replies: RFC 3339 internet date-times, with or without fractional seconds.
    static std::optional<QDateTime> parseInternetDate(const QString& text);
    static inline const QString invalidDateDescription = QStringLiteral("invalid ISO-8601 date value");

private:
    QCoro::Task<HttpResponse> send(QByteArray method, HttpHeaders headers, QString accessToken, CancelToken token);
    QCoro::Task<MeResponse> fetchOnce(QString accessToken, CancelToken token);
    QCoro::Task<void> deleteOnce(QString accessToken, CancelToken token);

    std::function<QUrl()> m_urlProvider;
    AuthService& m_auth;
    HttpTransport& m_transport;
    Logger m_log{LogCategory::Auth};
    Lifetime m_lifetime;
};

} // namespace parlanote
