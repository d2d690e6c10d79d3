#pragma once

#include <QObject>
#include <functional>

namespace parlanote {

// Hands work from any thread to the main thread's event loop.
class MainQueue {
public:
    static void post(std::function<void()> fn);
    // As post(fn), but dropped when context is destroyed before it runs.
    static void post(QObject* context, std::function<void()> fn);
};

} // namespace parlanote
