#pragma once

#include "core/auth/AuthService.h"
#include "core/cloud/CloudError.h"
#include "core/cloud/NetworkErrorMapper.h"
#include "core/support/CancellationError.h"

#include <functional>
#include <qcoro/qcorotask.h>

namespace parlanote {

// The account and vocabulary clients' frame around one request: send with the current token; after an
// unauthorized answer refresh once and send again. The token's own errors pass through unchanged; a
// failed refresh becomes transport("refresh failed: <code>").
template <typename ClientError, typename T>
QCoro::Task<T> callWithOneRefresh(AuthService& auth, CancelToken token, std::function<QCoro::Task<T>(QString)> send) {
    QString accessToken = co_await auth.currentToken(token);
    try {
        co_return co_await send(accessToken);
    } catch (const ClientError& error) {
        if (error.kind() != ClientError::Kind::unauthorized)
            throw;
    }
    try {
        co_await auth.refreshToken(token);
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        throw ClientError::transport(QStringLiteral("refresh failed: ") + NetworkErrorMapper::code(error));
    }
    accessToken = co_await auth.currentToken(token);
    co_return co_await send(accessToken);
}

// The token for a transcription or processing request, after one refresh when asked: a failure to get
// it becomes CloudError::fromAuthFailure; cancellation passes through.
inline QCoro::Task<QString> cloudAccessToken(AuthService& auth, CancelToken token, bool refreshFirst = false) {
    try {
        if (refreshFirst)
            co_await auth.refreshToken(token);
        co_return co_await auth.currentToken(token);
    } catch (const CancellationError&) {
        throw;
    } catch (...) {
        throw CloudError::fromAuthFailure(std::current_exception());
    }
}

} // namespace parlanote
