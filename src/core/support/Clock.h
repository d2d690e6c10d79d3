#pragma once

#include "core/support/CancelToken.h"
#include "core/support/ScopedHandle.h"

#include <QDateTime>
#include <chrono>
#include <functional>
#include <qcoro/qcorotask.h>

namespace parlanote {

using Duration = std::chrono::nanoseconds;
using MonotonicTime = std::chrono::steady_clock::time_point;

// Converts seconds given as a floating-point number (as the design writes them) to a Duration.
constexpr Duration seconds(double value) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(value));
}

// The one source of time: monotonic and wall-clock now, delayed callbacks and cancellable sleeps.
// Main thread only.
class Clock {
public:
    virtual ~Clock() = default;

    virtual MonotonicTime monotonicNow() const = 0;
    // Wall-clock now, in UTC.
    virtual QDateTime wallNow() const = 0;
    // Calls fn once after delay (never earlier) unless the handle was cancelled or destroyed first.
    virtual ScheduleHandle schedule(Duration delay, std::function<void()> fn) = 0;

    // Completes after delay; throws CancellationError at once when the token is cancelled, before or
    // during the sleep.
    QCoro::Task<void> sleep(Duration delay, CancelToken token = {});
};

} // namespace parlanote
