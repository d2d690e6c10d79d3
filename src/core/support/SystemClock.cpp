#include "core/support/SystemClock.h"

#include <QPointer>
#include <QTimer>

namespace parlanote {

MonotonicTime SystemClock::monotonicNow() const {
    return std::chrono::steady_clock::now();
}

QDateTime SystemClock::wallNow() const {
    return QDateTime::currentDateTimeUtc();
}

ScheduleHandle SystemClock::schedule(Duration delay, std::function<void()> fn) {
    auto* timer = new QTimer();
    timer->setSingleShot(true);
    // Coarse timers may fire up to 5 % early; precise ones never do.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, fn = std::move(fn)] {
        timer->deleteLater();
        fn();
    });
    // Round up so that a sub-millisecond remainder never makes the callback early.
    timer->start(std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, Duration::zero())));

    QPointer<QTimer> guard(timer);
    return ScheduleHandle([guard] {
        if (guard) {
            guard->stop();
            guard->deleteLater();
        }
    });
}

} // namespace parlanote
