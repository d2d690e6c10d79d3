#pragma once

#include "core/support/Logger.h"

#include <QList>
#include <QMutex>

namespace parlanote::test {

// Records every log line written while it lives.
class CapturingLogSink {
public:
    CapturingLogSink();

    QList<LogRecord> records() const;
    // The messages of one category, in order.
    QStringList messages(const QString& category) const;
    bool contains(const QString& category, LogLevel level, const QString& message) const;
    void clear();

private:
    mutable QMutex m_mutex;
    QList<LogRecord> m_records;
    ScopedHandle m_registration;
};

} // namespace parlanote::test
