/*
 * A precise 20 ms timer records how late each tick comes. stop() takes one last measurement so
 * that a stall still going on counts.
 */
#include "core/support/MainThreadStallMeter.h"

#include <algorithm>

namespace parlanote {

MainThreadStallMeter::MainThreadStallMeter(QObject* parent)
    : QObject(parent) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(tick);
    connect(&m_timer, &QTimer::timeout, this, [this] { ticked(); });
}

void MainThreadStallMeter::start() {
    m_longestMs = 0;
    m_lastTick.start();
    m_timer.start();
}

std::chrono::milliseconds MainThreadStallMeter::stop() {
    if (m_timer.isActive())
        ticked();
    m_timer.stop();
    return std::chrono::milliseconds(m_longestMs);
}

void MainThreadStallMeter::ticked() {
    // Example: 35 ms since the last tick gives 15 ms late; an early tick is negative and never
    // beats the starting zero.
    const qint64 late = m_lastTick.restart() - qint64(tick.count());
    m_longestMs = std::max(m_longestMs, late);
}

} // namespace parlanote
