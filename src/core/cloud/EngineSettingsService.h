#pragma once

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace parlanote {

// One of the local cloud's engines: its own (built in) or an OpenAI-compatible server elsewhere.
struct EngineChoice {
    bool server = false;
    QString url;
    QString model;
    bool keySet = false;           // as the local cloud says; the key itself never comes back
    std::optional<QString> newKey; // to send: none keeps the key set before
    bool operator==(const EngineChoice&) const = default;
};

struct EngineChoices {
    EngineChoice recognizer; // speech to text
    EngineChoice processor;  // clean-up and translation
    bool operator==(const EngineChoices&) const = default;
};

// What a server said when it was tried: whether it answered, and the models it lists or why it did not.
struct EngineCheck {
    bool reached = false;
    QString said;
};

// The engines of the local cloud on this machine, which the settings page shows and sets. Each call
// throws std::exception when the local cloud cannot be asked.
class EngineSettingsService {
public:
    enum class Role { recognizer, processor };
    virtual ~EngineSettingsService() = default;
    virtual QCoro::Task<EngineChoices> load() = 0;
    // The engines as the local cloud uses them from now on.
    virtual QCoro::Task<EngineChoices> save(EngineChoices choices) = 0;
    virtual QCoro::Task<EngineCheck> test(Role role, EngineChoice choice) = 0;
};

} // namespace parlanote
