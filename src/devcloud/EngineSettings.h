#pragma once

#include "devcloud/EngineFile.h"

#include <QJsonObject>
#include <QString>
#include <mutex>
#include <optional>

namespace parlanote::devcloud {

// The engines the local cloud uses now, as the user set them from the application: read by every request
// (a copy each time), changed as a whole and saved to the engine file. Keys never leave: what describe()
// gives says only whether one is set. Thread-safe.
class EngineSettings {
public:
    static inline const QString builtIn = QStringLiteral("builtin");

    EngineSettings(Engines engines, QString path);

    Engines current() const;
    // {"recognizer": {"engine": "builtin"} or {"engine": "openai-compatible", "url", "model", "key_set"},
    //  "processor": {...}}
    QJsonObject describe() const;
    // The engines a change asks for, in describe()'s form with an optional "key" (none: the key set
    // before stays, for the same address); nothing when it is malformed (error says why).
    std::optional<Engines> changed(const QJsonObject& request, QString* error) const;
    // Saves and uses them; false when the file could not be written (nothing changes then).
    bool apply(const Engines& engines);
    // An engine to try before it is saved: the request's address, model and key (none: the saved key).
    std::optional<RemoteEngine> candidate(const QJsonObject& request, const QString& role, QString* error) const;

private:
    static std::optional<RemoteEngine> engineFrom(const QJsonObject& settings,
                                                  const std::optional<RemoteEngine>& before, const QString& role,
                                                  QString* error);

    mutable std::mutex m_mutex;
    Engines m_engines;
    QString m_path;
};

} // namespace parlanote::devcloud
