/*
 * A one-shot signal that coroutines await. complete() sets a flag once and resumes every waiter.
 * wait() returns at once if the flag is already set, or throws CancellationError if its token
 * fires first.
 */
#include "core/support/Completion.h"

#include <coroutine>

namespace parlanote {

namespace {

template <typename State>
class CompletionAwaiter {
public:
    CompletionAwaiter(std::shared_ptr<State> state, CancelToken token)
        : m_state(std::move(state))
        , m_token(std::move(token)) {}

    // Checked before suspending, so a finished completion or a cancelled token never registers
    // callbacks.
    bool await_ready() const { return m_state->complete || m_token.isCancelled(); }
    void await_suspend(std::coroutine_handle<> awaiting) {
        m_done = m_state->waiters.add([awaiting] { awaiting.resume(); });
        m_cancel = m_token.onCancel([awaiting] { awaiting.resume(); });
    }
    // Whichever callback resumed the coroutine, both registrations are released so the other one
    // cannot resume it again.
    void await_resume() {
        m_done.cancel();
        m_cancel.cancel();
    }

private:
    std::shared_ptr<State> m_state;
    CancelToken m_token;
    Subscription m_done;
    Subscription m_cancel;
};

} // namespace

void Completion::complete() {
    if (std::exchange(m_state->complete, true))
        return;
    // Keep the state alive while resumed waiters may drop the last reference to it.
    auto state = m_state;
    state->waiters.invoke();
}

QCoro::Task<void> Completion::wait(CancelToken token) const {
    if (!m_state->complete)
        co_await CompletionAwaiter<State>(m_state, token);
    // Completion wins over cancellation: if both have happened, wait returns normally.
    if (!m_state->complete)
        token.throwIfCancelled();
}

} // namespace parlanote
