/*
 * Reads and writes the engine file, a JSON object whose optional "recognizer" and "processor"
 * entries each give a remote engine's url, model and key. load refuses a file that group or others
 * may read, then turns each entry into a RemoteEngine with a default model. save writes the same
 * shape back through a QSaveFile, so the old file stays whole until commit.
 */
#include "devcloud/EngineFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace parlanote::devcloud {

namespace {

// An absent role gives no engine and no error. A role that is present but not an object, or whose
// url is not http or https, sets error. A missing model takes defaultModel; a missing key stays
// empty.
std::optional<RemoteEngine> engineFrom(const QJsonObject& file, const QString& role, const QString& defaultModel,
                                       const QString& path, QString* error) {
    if (!file.contains(role))
        return std::nullopt;
    const QJsonObject settings = file.value(role).toObject();
    RemoteEngine engine;
    engine.base = QUrl(settings.value("url").toString());
    engine.model = settings.value("model").toString(defaultModel);
    engine.key = settings.value("key").toString();
    if (!engine.base.isValid() || !QStringList{"http", "https"}.contains(engine.base.scheme())) {
        *error = QStringLiteral("%1: \"%2\" needs a \"url\" starting with http:// or https://").arg(path, role);
        return std::nullopt;
    }
    return engine;
}

// An empty key is left out, and load reads it back as empty all the same.
QJsonObject toJson(const RemoteEngine& engine) {
    QJsonObject settings{{QStringLiteral("url"), engine.base.toString()}, {QStringLiteral("model"), engine.model}};
    if (!engine.key.isEmpty())
        settings.insert(QStringLiteral("key"), engine.key);
    return settings;
}

} // namespace

Engines EngineFile::load(const QString& path, QString* error) {
    QFile file(path);
    // A missing file is not an error: both roles stay built in.
    if (!file.exists())
        return {};
    // This is checked before opening, so a file readable by others is refused even when its
    // contents are fine.
    if (file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) {
        *error = QStringLiteral("%1 holds keys and others may read it: chmod 600 it").arg(path);
        return {};
    }
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be read").arg(path);
        return {};
    }
    // Text that is not a JSON object gives an empty object, so both roles are absent and no
    // engines are returned.
    const QJsonObject settings = QJsonDocument::fromJson(file.readAll()).object();
    Engines engines;
    engines.recognizer = engineFrom(settings, QStringLiteral("recognizer"), QStringLiteral("whisper-1"), path, error);
    // error must be empty on entry, because success is judged by it staying empty. A bad
    // recognizer entry stops the processor from being read.
    if (error->isEmpty())
        engines.processor = engineFrom(settings, QStringLiteral("processor"), QStringLiteral("llama3.2"), path, error);
    // If either role fails, both are dropped, so a half-read file is never used.
    return error->isEmpty() ? engines : Engines{};
}

bool EngineFile::save(const QString& path, const Engines& engines) {
    QJsonObject settings;
    if (engines.recognizer)
        settings.insert(QStringLiteral("recognizer"), toJson(*engines.recognizer));
    if (engines.processor)
        settings.insert(QStringLiteral("processor"), toJson(*engines.processor));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // Owner-only before the first byte of a key is written.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    file.write(QJsonDocument(settings).toJson());
    // Only commit replaces the file at path; until then a reader still sees the old contents.
    return file.commit();
}

} // namespace parlanote::devcloud
