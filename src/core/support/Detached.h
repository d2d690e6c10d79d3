#pragma once

#include "core/support/Logger.h"

#include <qcoro/qcorotask.h>

namespace parlanote {

// Lets a coroutine run to completion on its own. An exception that escapes it is logged under the
// given category ("task_failed name=<name> type=<type>"), never lost; cancellation is logged at debug
// level only, since it is how flows normally end early.
void startDetached(QCoro::Task<void> task, LogCategory category, QString name);

} // namespace parlanote
