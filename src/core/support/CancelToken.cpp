/*
 * Tokens and their source share one state. The source sets an atomic flag once and then runs the
 * callbacks registered through any of its tokens.
 */
#include "core/support/CancelToken.h"

#include "core/support/CallbackList.h"
#include "core/support/CancellationError.h"

#include <atomic>

namespace parlanote {

namespace detail {
struct CancelState {
    std::atomic_bool cancelled = false;
    CallbackList<> callbacks;
};
} // namespace detail

bool CancelToken::isCancelled() const {
    return m_state && m_state->cancelled.load();
}

void CancelToken::throwIfCancelled() const {
    if (isCancelled())
        throw CancellationError();
}

Subscription CancelToken::onCancel(std::function<void()> fn) const {
    // A default-constructed token has no state, so it never fires and gets an empty handle.
    if (!m_state || isCancelled())
        return {};
    return m_state->callbacks.add(std::move(fn));
}

CancelSource::CancelSource()
    : m_state(std::make_shared<detail::CancelState>()) {}

void CancelSource::cancel() {
    // exchange returns the previous flag, so only the first cancel runs the callbacks.
    if (m_state->cancelled.exchange(true))
        return;
    // Keep the state alive while callbacks resume coroutines that may drop the last token.
    auto state = m_state;
    state->callbacks.invoke();
}

bool CancelSource::isCancelled() const {
    return m_state->cancelled.load();
}

} // namespace parlanote
