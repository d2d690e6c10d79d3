#pragma once

#include "core/support/ScopedHandle.h"

#include <QString>
#include <functional>

namespace parlanote {

// One category per area of the system, under the subsystem "io.parlanote.mac".
enum class LogCategory {
    App,
    Fonts,
    Flow,
    LoginItem,
    CloudTranscribe,
    CloudProcess,
    Vocabulary,
    AuthSupabase,
    Auth,
    Menu,
    InfoIsland,
};

enum class LogLevel { Debug, Info, Error };

struct LogRecord {
    QString category; // e.g. "flow"
    LogLevel level;
    QString message;
};

// Writes event lines ("flow_transcribe_failed type=CloudError detail=server_503") through Qt's logging
// categories ("io.parlanote.mac.flow"), which end up in journald or on standard error. Thread-safe.
class Logger {
public:
    static constexpr const char* subsystem = "io.parlanote.mac";

    explicit Logger(LogCategory category)
        : m_category(category) {}

    void debug(const QString& message) const { write(LogLevel::Debug, message); }
    void info(const QString& message) const { write(LogLevel::Info, message); }
    void error(const QString& message) const { write(LogLevel::Error, message); }
    void write(LogLevel level, const QString& message) const;

    static QString categoryName(LogCategory category);

    // Adds a sink that sees every line written while the handle lives (tests capture lines this way).
    static ScopedHandle addSink(std::function<void(const LogRecord&)> sink);

private:
    LogCategory m_category;
};

// Low-level diagnostics of the recorder, the silence trimmer and the hotkey manager go to standard
// output rather than to the log.
void printDiagnostic(const QString& line);

} // namespace parlanote
