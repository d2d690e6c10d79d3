#pragma once

#include "core/support/Lifetime.h"
#include "core/support/Logger.h"
#include "core/system/HttpTransport.h"
#include "core/vocabulary/VocabularyExpanding.h"

#include <functional>

namespace parlanote {

class AuthService;

// Client of "v1/vocabulary/expand". Throws VocabularyClientError, or the auth service's own error when
// there is no token. The base URL is read at each call.
class VocabularyClient final : public VocabularyExpanding {
public:
    static constexpr auto requestTimeout = std::chrono::seconds(30);

    VocabularyClient(std::function<QUrl()> urlProvider, AuthService& auth, HttpTransport& transport);

    QCoro::Task<VocabularyExpandResponse> expand(QString canonical, CancelToken token = {}) override;

private:
    QCoro::Task<VocabularyExpandResponse> expandOnce(QString canonical, QString accessToken, CancelToken token);

    std::function<QUrl()> m_urlProvider;
    AuthService& m_auth;
    HttpTransport& m_transport;
    Logger m_log{LogCategory::Vocabulary};
    Lifetime m_lifetime;
};

} // namespace parlanote
