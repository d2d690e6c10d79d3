/*
 * A fake clock whose time, sequence counter and due-ordered callback map sit in a shared State;
 * schedule() adds entries and advance() drains the due ones in key order.
 */
#include "support/ManualClock.h"

namespace parlanote::test {

ManualClock::ManualClock() = default;

MonotonicTime ManualClock::monotonicNow() const {
    return MonotonicTime(m_state->now);
}

QDateTime ManualClock::wallNow() const {
    return wallStart().addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed()).count());
}

Duration ManualClock::elapsed() const {
    return m_state->now - m_start;
}

ScheduleHandle ManualClock::schedule(Duration delay, std::function<void()> fn) {
    // A negative delay clamps to now; the sequence makes equal due times distinct keys, ordered by
    // scheduling.
    const Key key{m_state->now + std::max(delay, Duration::zero()), m_state->nextSequence++};
    m_state->pending.emplace(key, std::move(fn));
    std::weak_ptr<State> weak = m_state;
    // The weak pointer makes cancelling a no-op once the clock is gone or the callback has run.
    return ScheduleHandle([weak, key] {
        if (auto state = weak.lock())
            state->pending.erase(key);
    });
}

void ManualClock::advance(Duration by) {
    const Duration target = m_state->now + by;
    while (!m_state->pending.empty() && m_state->pending.begin()->first.due <= target) {
        // Extracting before the call lets a callback schedule or cancel freely; e.g. at 1 h,
        // advance(5 s) runs a +2 s callback at 1 h + 2 s, then ends at 1 h + 5 s.
        auto node = m_state->pending.extract(m_state->pending.begin());
        m_state->now = node.key().due;
        node.mapped()();
    }
    m_state->now = target;
}

int ManualClock::pendingCount() const {
    return static_cast<int>(m_state->pending.size());
}

} // namespace parlanote::test
