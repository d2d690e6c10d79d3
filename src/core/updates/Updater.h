#pragma once

#include <QString>
#include <functional>

namespace parlanote {

// The update framework: finds, downloads and verifies newer builds, and hands each one over with the
// function that installs it (and relaunches the application).
class Updater {
public:
    virtual ~Updater() = default;
    // Starts checking (now and then periodically).
    virtual void start() = 0;
    // Called on the main thread when a verified update waits to be installed.
    std::function<void(bool critical, std::function<void()> install)> onUpdateReady;
};

} // namespace parlanote
