#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>

namespace parlanote {

// How long the main thread was kept from its events: a timer due every few milliseconds notes how much
// later than due it ran. It runs only between start() and stop() (a dictation), so that an idle
// application keeps sleeping. Main thread.
class MainThreadStallMeter : public QObject {
public:
    static constexpr std::chrono::milliseconds tick{20};

    explicit MainThreadStallMeter(QObject* parent = nullptr);
    void start();
    // The longest stall since start().
    std::chrono::milliseconds stop();
    bool isRunning() const { return m_timer.isActive(); }

private:
    void ticked();

    QTimer m_timer;
    QElapsedTimer m_lastTick;
    qint64 m_longestMs = 0;
};

} // namespace parlanote
