#pragma once

#include "core/support/CancelToken.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace parlanote {

// Supplies the bearer token for calls to the backend. Main thread.
class AuthService {
public:
    virtual ~AuthService() = default;
    // A token to send now; throws AuthError (or CancellationError when this caller's token is cancelled,
    // which never cancels a refresh other callers share).
    virtual QCoro::Task<QString> currentToken(CancelToken token = {}) = 0;
    // Makes sure the stored session is fresh, refreshing it if needed; throws AuthError.
    virtual QCoro::Task<void> refreshToken(CancelToken token = {}) = 0;
    // Ends the session at the auth server, so that its tokens stop working there too; throws AuthError
    // when the server could not be told. The stored session stays: signOut() forgets it.
    virtual QCoro::Task<void> revokeSession() { co_return; }
    // Forgets the session; never fails.
    virtual void signOut() = 0;
    virtual bool hasSession() = 0;
};

} // namespace parlanote
