#pragma once

#include "core/auth/StoredSession.h"

#include <optional>

namespace parlanote {

// Where the signed-in session is kept. Callable from any thread.
class SessionStore {
public:
    virtual ~SessionStore() = default;
    // Nothing when there is no usable session; never throws.
    virtual std::optional<StoredSession> load() = 0;
    // Throws SessionStoreError::saveFailed.
    virtual void save(const StoredSession& session) = 0;
    // Forgets the session; throws SessionStoreError::deleteFailed. An absent session is no error.
    virtual void remove() = 0;
};

} // namespace parlanote
