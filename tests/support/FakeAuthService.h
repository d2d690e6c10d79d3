/*
 * Fakes sign-in: the token text follows the refresh count, errors set by the test are rethrown,
 * and signOut ends the session for good.
 */
#pragma once

#include "core/auth/AuthService.h"

#include <exception>

namespace parlanote::test {

// An auth service whose token changes with each refresh ("token-1", then "token-2", ...) and whose
// failures are scripted.
class FakeAuthService final : public AuthService {
public:
    QCoro::Task<QString> currentToken(CancelToken token = {}) override {
        ++currentTokenCalls;
        // The call is counted before cancellation is checked, so a cancelled call still shows in
        // currentTokenCalls.
        token.throwIfCancelled();
        if (tokenError)
            std::rethrow_exception(tokenError);
        // Before any refresh this gives token-1, and after two refreshes it gives token-3, so a
        // test can tell which refresh a request used.
        co_return QStringLiteral("token-%1").arg(refreshCalls + 1);
    }
    QCoro::Task<void> refreshToken(CancelToken token = {}) override {
        ++refreshCalls;
        token.throwIfCancelled();
        if (refreshError)
            std::rethrow_exception(refreshError);
        co_return;
    }
    void signOut() override { signedOut = true; }
    bool hasSession() override { return !signedOut; }

    std::exception_ptr tokenError;
    std::exception_ptr refreshError;
    int currentTokenCalls = 0;
    int refreshCalls = 0;
    bool signedOut = false;
};

} // namespace parlanote::test
