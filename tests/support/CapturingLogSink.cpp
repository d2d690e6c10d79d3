/*
 * Collects log records by registering a callback with Logger for as long as the sink lives; the
 * ScopedHandle returned by addSink ends the registration. Records can arrive from any thread, so
 * every access to m_records holds m_mutex.
 */
#include "support/CapturingLogSink.h"

namespace parlanote::test {

CapturingLogSink::CapturingLogSink()
    : m_registration(Logger::addSink([this](const LogRecord& record) {
        QMutexLocker lock(&m_mutex);
        m_records.append(record);
    })) {}

QList<LogRecord> CapturingLogSink::records() const {
    QMutexLocker lock(&m_mutex);
    return m_records;
}

QStringList CapturingLogSink::messages(const QString& category) const {
    QStringList result;
    // The loop works on the copy returned by records(), so the lock is not held while filtering.
    for (const LogRecord& record : records()) {
        if (record.category == category)
            result.append(record.message);
    }
    return result;
}

bool CapturingLogSink::contains(const QString& category, LogLevel level, const QString& message) const {
    const QList<LogRecord> all = records();
    return std::any_of(all.begin(), all.end(), [&](const LogRecord& record) {
        return record.category == category && record.level == level && record.message == message;
    });
}

void CapturingLogSink::clear() {
    QMutexLocker lock(&m_mutex);
    m_records.clear();
}

} // namespace parlanote::test
