#pragma once

#include <QString>
#include <optional>

namespace parlanote {

// Where a hand-placed bearer token is kept. Callable from any thread.
class TokenStore {
public:
    virtual ~TokenStore() = default;
    virtual std::optional<QString> load() = 0;
    virtual bool hasToken() = 0;
    // Throws TokenStoreError::deleteFailed.
    virtual void remove() = 0;
};

} // namespace parlanote
