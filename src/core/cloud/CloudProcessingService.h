#pragma once

#include "core/cloud/ProcessingService.h"
#include "core/support/Lifetime.h"
#include "core/support/Logger.h"

#include <QUrl>

namespace parlanote {

class AuthService;
class HttpTransport;

// Posts a transcript to "v1/process" and returns the text to insert. One token refresh on 401, no
// retries: a transient failure reaches the caller at once, a cancelled call as network("cancelled").
class CloudProcessingService final : public ProcessingService {
public:
    static constexpr qint64 maxReplyBytes = 8 * 1024 * 1024;
    static constexpr auto requestTimeout = std::chrono::seconds(60);

    CloudProcessingService(QUrl baseURL, AuthService& auth, HttpTransport& transport);

    QCoro::Task<QString> process(ProcessingRequest request, CancelToken token = {}) override;

private:
    QCoro::Task<QString> accessTokenFor(CancelToken token, bool refreshFirst);
    QCoro::Task<QString> send(QByteArray body, QString accessToken, CancelToken token);

    QUrl m_baseURL;
    AuthService& m_auth;
    HttpTransport& m_transport;
    Logger m_log{LogCategory::CloudProcess};
    Lifetime m_lifetime;
};

} // namespace parlanote
