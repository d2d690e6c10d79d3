/*
 * Queues the function to run on the event loop of a context object's thread, the application
 * object by default; a null context drops it.
 */
#include "core/support/MainQueue.h"

#include <QCoreApplication>

namespace parlanote {

void MainQueue::post(std::function<void()> fn) {
    post(QCoreApplication::instance(), std::move(fn));
}

void MainQueue::post(QObject* context, std::function<void()> fn) {
    Q_ASSERT(QCoreApplication::instance());
    if (!context)
        return;
    QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
}

} // namespace parlanote
