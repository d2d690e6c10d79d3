#include "core/support/Clock.h"

#include <coroutine>

namespace parlanote {

namespace {

// Suspends until the clock fires or the token is cancelled, whichever comes first. Both handles live
// in the awaiter, so whichever resumes the coroutine also disarms the other when the awaiter dies.
class SleepAwaiter {
public:
    SleepAwaiter(Clock& clock, Duration delay, CancelToken token)
        : m_clock(clock)
        , m_delay(delay)
        , m_token(std::move(token)) {}

    bool await_ready() const { return m_token.isCancelled() || m_delay <= Duration::zero(); }

    void await_suspend(std::coroutine_handle<> awaiting) {
        m_timer = m_clock.schedule(m_delay, [awaiting] { awaiting.resume(); });
        m_cancel = m_token.onCancel([awaiting] { awaiting.resume(); });
    }

    void await_resume() {
        m_timer.cancel();
        m_cancel.cancel();
    }

private:
    Clock& m_clock;
    Duration m_delay;
    CancelToken m_token;
    ScheduleHandle m_timer;
    Subscription m_cancel;
};

} // namespace

QCoro::Task<void> Clock::sleep(Duration delay, CancelToken token) {
    co_await SleepAwaiter(*this, delay, token);
    token.throwIfCancelled();
}

} // namespace parlanote
