#pragma once

#include "core/support/Clock.h"

namespace parlanote {

// The real clock: steady_clock, the system's wall clock, and precise single-shot Qt timers on the
// main thread's event loop.
class SystemClock final : public Clock {
public:
    MonotonicTime monotonicNow() const override;
    QDateTime wallNow() const override;
    ScheduleHandle schedule(Duration delay, std::function<void()> fn) override;
};

} // namespace parlanote
