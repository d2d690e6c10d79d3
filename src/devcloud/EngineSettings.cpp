/*
 * Holds the engines a running local cloud uses, under a mutex, together with the path of the
 * engine file they are saved to. Readers take a copy through current(). describe() reports each
 * role without its key, saying only whether one is set. A change takes two steps: changed() turns
 * a request into a full Engines without touching the state, then apply() saves it and only then
 * swaps it in. candidate() builds one role's engine from a request with the same key rules and
 * stores nothing.
 */
#include "devcloud/EngineSettings.h"

namespace parlanote::devcloud {

namespace {

// No engine means the built-in one. A remote engine is shown with key_set instead of its key.
QJsonObject described(const std::optional<RemoteEngine>& engine) {
    if (!engine)
        return {{QStringLiteral("engine"), EngineSettings::builtIn}};
    return {{QStringLiteral("engine"), RemoteRecognizer::name},
            {QStringLiteral("url"), engine->base.toString()},
            {QStringLiteral("model"), engine->model},
            {QStringLiteral("key_set"), !engine->key.isEmpty()}};
}

QString defaultModel(const QString& role) {
    return role == u"recognizer" ? QStringLiteral("whisper-1") : QStringLiteral("llama3.2");
}

} // namespace

EngineSettings::EngineSettings(Engines engines, QString path)
    : m_engines(std::move(engines))
    , m_path(std::move(path)) {}

// This returns a copy taken under the lock, so a caller gets a consistent pair even while apply()
// replaces it.
Engines EngineSettings::current() const {
    std::lock_guard lock(m_mutex);
    return m_engines;
}

QJsonObject EngineSettings::describe() const {
    const Engines engines = current();
    return {{QStringLiteral("recognizer"), described(engines.recognizer)},
            {QStringLiteral("processor"), described(engines.processor)}};
}

// Unlike the file loader, this trims spaces and requires the url to name a host. An empty model
// takes the role's default.
std::optional<RemoteEngine> EngineSettings::engineFrom(const QJsonObject& settings,
                                                       const std::optional<RemoteEngine>& before, const QString& role,
                                                       QString* error) {
    RemoteEngine engine;
    engine.base = QUrl(settings.value(QStringLiteral("url")).toString().trimmed());
    engine.model = settings.value(QStringLiteral("model")).toString().trimmed();
    if (engine.model.isEmpty())
        engine.model = defaultModel(role);
    if (!engine.base.isValid() || engine.base.host().isEmpty() ||
        !QStringList{"http", "https"}.contains(engine.base.scheme())) {
        *error = QStringLiteral("the %1's address must start with http:// or https://").arg(role);
        return std::nullopt;
    }
    const QJsonValue key = settings.value(QStringLiteral("key"));
    if (key.isString())
        engine.key = key.toString().trimmed();
    else if (before && before->base == engine.base)
        engine.key = before->key; // a key is never sent back, so an unchanged one is not sent again
    return engine;
}

std::optional<Engines> EngineSettings::changed(const QJsonObject& request, QString* error) const {
    const Engines before = current();
    Engines after;
    // Both roles are built afresh from the request; nothing of before is copied except through
    // engineFrom's key rule.
    for (const QString& role : {QStringLiteral("recognizer"), QStringLiteral("processor")}) {
        const QJsonObject settings = request.value(role).toObject();
        const QString engine = settings.value(QStringLiteral("engine")).toString();
        if (engine.isEmpty() || engine == builtIn) // a role left out is built in
            continue;
        if (engine != RemoteRecognizer::name) {
            *error = QStringLiteral("\"%1\" must be \"builtin\" or \"openai-compatible\"").arg(role);
            return std::nullopt;
        }
        // slot refers into after, so the engine built for the role lands there directly.
        auto& slot = role == u"recognizer" ? after.recognizer : after.processor;
        slot = engineFrom(settings, role == u"recognizer" ? before.recognizer : before.processor, role, error);
        if (!slot)
            return std::nullopt;
    }
    return after;
}

// The file is written before memory changes, so when saving fails the engines in use still match
// the file. The lock keeps two applies from interleaving.
bool EngineSettings::apply(const Engines& engines) {
    std::lock_guard lock(m_mutex);
    if (!EngineFile::save(m_path, engines))
        return false;
    m_engines = engines;
    return true;
}

// The role's current engine is passed as before, so testing unchanged settings can reuse the
// stored key.
std::optional<RemoteEngine> EngineSettings::candidate(const QJsonObject& request, const QString& role,
                                                      QString* error) const {
    const Engines engines = current();
    return engineFrom(request, role == u"recognizer" ? engines.recognizer : engines.processor, role, error);
}

} // namespace parlanote::devcloud
