/*
 * Wraps a task in a coroutine that awaits it and catches whatever escapes, turning failure into a
 * log line. startDetached starts that wrapper eagerly and drops its handle.
 */
#include "core/support/Detached.h"

#include "core/support/CancellationError.h"

namespace parlanote {

namespace {

QCoro::Task<void> runDetached(QCoro::Task<void> task, Logger log, QString name) {
    try {
        co_await std::move(task);
    } catch (const CancellationError&) {
        // Cancellation is how flows normally end early, so it is logged at debug level only.
        log.debug(QStringLiteral("task_cancelled name=%1").arg(name));
    } catch (const std::exception& error) {
        log.error(QStringLiteral("task_failed name=%1 type=%2").arg(name, typeNameOf(error)));
    } catch (...) {
        log.error(QStringLiteral("task_failed name=%1 type=unknown").arg(name));
    }
}

} // namespace

void startDetached(QCoro::Task<void> task, LogCategory category, QString name) {
    // Tasks start eagerly and a dropped task still runs to completion.
    (void)runDetached(std::move(task), Logger(category), std::move(name));
}

} // namespace parlanote
