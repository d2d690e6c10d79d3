#pragma once

#include "core/support/Clock.h"

#include <map>
#include <memory>

namespace parlanote::test {

// A clock that only moves when the test calls advance(). Due callbacks (and the sleepers they resume)
// run inside advance() in time order, ties in the order they were scheduled, each with the clock set to
// its own due time; a callback may schedule more, which run in the same advance() if due.
class ManualClock final : public Clock {
public:
    ManualClock();

    MonotonicTime monotonicNow() const override;
    QDateTime wallNow() const override;
    ScheduleHandle schedule(Duration delay, std::function<void()> fn) override;

    void advance(Duration by);
    // How many callbacks are waiting.
    int pendingCount() const;
    // Time since the clock was made.
    Duration elapsed() const;

    static QDateTime wallStart() { return QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC); }

private:
    struct Key {
        Duration due;
        quint64 sequence;
        auto operator<=>(const Key&) const = default;
    };
    struct State {
        Duration now{std::chrono::hours(1)};
        quint64 nextSequence = 0;
        std::map<Key, std::function<void()>> pending;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
    Duration m_start = m_state->now;
};

} // namespace parlanote::test
