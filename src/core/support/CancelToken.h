#pragma once

#include "core/support/ScopedHandle.h"

#include <functional>
#include <memory>

namespace parlanote {

namespace detail {
struct CancelState;
}

// Observes one CancelSource. A default-constructed token is never cancelled. Callbacks run on the
// thread that cancels (the main thread in this system); isCancelled() may be read from any thread.
class CancelToken {
public:
    CancelToken() = default;

    bool isCancelled() const;
    // Throws CancellationError when cancelled.
    void throwIfCancelled() const;
    // Calls fn once when the source is cancelled, unless the returned handle was released first.
    // Nothing is called (and an empty handle returned) when the token is already cancelled.
    Subscription onCancel(std::function<void()> fn) const;

private:
    friend class CancelSource;
    explicit CancelToken(std::shared_ptr<detail::CancelState> state)
        : m_state(std::move(state)) {}

    std::shared_ptr<detail::CancelState> m_state;
};

// Hands out tokens and cancels them all at once.
class CancelSource {
public:
    CancelSource();

    CancelToken token() const { return CancelToken(m_state); }
    void cancel();
    bool isCancelled() const;

private:
    std::shared_ptr<detail::CancelState> m_state;
};

} // namespace parlanote
