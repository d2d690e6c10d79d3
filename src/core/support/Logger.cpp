/*
 * Sends each line to a Qt logging category picked by LogCategory, then hands the same line to
 * every registered sink under one process-wide mutex. Categories and sinks are function-local
 * statics, made on first use. addSink returns a handle whose release removes that sink by its id.
 */
#include "core/support/Logger.h"

#include <QLoggingCategory>
#include <QMutex>
#include <cstdio>
#include <iterator>
#include <map>

namespace parlanote {

namespace {

// Indexed by LogCategory; QLoggingCategory keeps the pointer, so these must be literals.
constexpr const char* qtCategoryNames[] = {
    "io.parlanote.mac.app",
    "io.parlanote.mac.fonts",
    "io.parlanote.mac.flow",
    "io.parlanote.mac.login.item",
    "io.parlanote.mac.cloud.transcribe",
    "io.parlanote.mac.cloud.process",
    "io.parlanote.mac.vocabulary",
    "io.parlanote.mac.auth.supabase",
    "io.parlanote.mac.auth",
    "io.parlanote.mac.menu",
    "io.parlanote.mac.info.island",
};
// sizeof counts the terminating null, hence minus one; categoryName skips this prefix, so Flow
// gives "flow".
constexpr qsizetype prefixLength = sizeof("io.parlanote.mac.") - 1;

const QLoggingCategory& qtCategory(LogCategory category) {
    static const QLoggingCategory categories[] = {
        QLoggingCategory(qtCategoryNames[0]),  QLoggingCategory(qtCategoryNames[1]),
        QLoggingCategory(qtCategoryNames[2]),  QLoggingCategory(qtCategoryNames[3]),
        QLoggingCategory(qtCategoryNames[4]),  QLoggingCategory(qtCategoryNames[5]),
        QLoggingCategory(qtCategoryNames[6]),  QLoggingCategory(qtCategoryNames[7]),
        QLoggingCategory(qtCategoryNames[8]),  QLoggingCategory(qtCategoryNames[9]),
        QLoggingCategory(qtCategoryNames[10]),
    };
    static_assert(std::size(categories) == std::size(qtCategoryNames));
    // The enum's order must match the name table's; the static_assert checks only that the counts
    // agree.
    return categories[static_cast<int>(category)];
}

struct Sinks {
    QMutex mutex;
    std::map<quint64, std::function<void(const LogRecord&)>> byId;
    quint64 nextId = 0;
};

Sinks& sinks() {
    static Sinks instance;
    return instance;
}

} // namespace

QString Logger::categoryName(LogCategory category) {
    return QString::fromLatin1(qtCategoryNames[static_cast<int>(category)] + prefixLength);
}

void Logger::write(LogLevel level, const QString& message) const {
    const QLoggingCategory& category = qtCategory(m_category);
    switch (level) {
    case LogLevel::Debug:
        qCDebug(category).noquote() << message;
        break;
    case LogLevel::Info:
        qCInfo(category).noquote() << message;
        break;
    case LogLevel::Error:
        qCCritical(category).noquote() << message;
        break;
    }

    Sinks& all = sinks();
    QMutexLocker lock(&all.mutex);
    // With no sinks, no record is built.
    if (all.byId.empty())
        return;
    const LogRecord record{categoryName(m_category), level, message};
    // Sinks run with the mutex held, in the order they were added, so a sink must not write a log
    // line or add or release a sink from inside the call.
    for (const auto& [id, sink] : all.byId)
        sink(record);
}

ScopedHandle Logger::addSink(std::function<void(const LogRecord&)> sink) {
    Sinks& all = sinks();
    QMutexLocker lock(&all.mutex);
    // Ids only grow, so a late release never removes a newer sink.
    const quint64 id = all.nextId++;
    all.byId.emplace(id, std::move(sink));
    return ScopedHandle([id] {
        Sinks& all = sinks();
        QMutexLocker lock(&all.mutex);
        all.byId.erase(id);
    });
}

void printDiagnostic(const QString& line) {
    // Flushed at once so each line shows even when standard output is a buffered pipe.
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

} // namespace parlanote
