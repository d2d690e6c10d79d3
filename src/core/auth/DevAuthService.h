#pragma once

#include "core/auth/AuthService.h"

namespace parlanote {

class TokenStore;

// The local variant: a bearer token a developer placed in a file; never refreshed.
class DevAuthService final : public AuthService {
public:
    explicit DevAuthService(TokenStore& store)
        : m_store(store) {}

    QCoro::Task<QString> currentToken(CancelToken token = {}) override;
    QCoro::Task<void> refreshToken(CancelToken token = {}) override;
    void signOut() override;
    bool hasSession() override;

private:
    TokenStore& m_store;
};

} // namespace parlanote
