/*
 * Serves a developer's bearer token straight from the TokenStore, with no network. currentToken
 * returns the stored token, refreshToken only checks that one is present, and signOut deletes it.
 */
#include "core/auth/DevAuthService.h"

#include "core/auth/AuthError.h"
#include "core/auth/TokenStore.h"
#include "core/support/Logger.h"

namespace parlanote {

QCoro::Task<QString> DevAuthService::currentToken(CancelToken) {
    const std::optional<QString> token = m_store.load();
    // An empty token counts the same as a missing one.
    if (!token || token->isEmpty())
        throw AuthError::missingToken();
    co_return *token;
}

QCoro::Task<void> DevAuthService::refreshToken(CancelToken) {
    if (!m_store.hasToken())
        throw AuthError::signedOut();
    co_return;
}

void DevAuthService::signOut() {
    try {
        m_store.remove();
    } catch (const std::exception& error) {
        // A failed removal is logged by exception type only and not rethrown, so signOut never
        // fails.
        Logger(LogCategory::Auth).debug(QStringLiteral("sign_out_delete_failed type=%1").arg(typeNameOf(error)));
    }
}

bool DevAuthService::hasSession() {
    return m_store.hasToken();
}

} // namespace parlanote
