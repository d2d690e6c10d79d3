#pragma once

#include "devcloud/RemoteRecognizer.h"

#include <QString>
#include <optional>

namespace parlanote::devcloud {

// The engines a local cloud uses besides its own, as its engine file holds them:
// {"recognizer": {"url", "model", "key"}, "processor": {"url", "model", "key"}}, each optional.
struct Engines {
    std::optional<RemoteEngine> recognizer; // speech to text
    std::optional<RemoteEngine> processor;  // clean-up and translation
};

// The file holds keys: one that others may read is refused, and it is written for its owner alone.
namespace EngineFile {
// None of either when the file does not exist; error says why a file could not be used.
Engines load(const QString& path, QString* error);
bool save(const QString& path, const Engines& engines);
} // namespace EngineFile

} // namespace parlanote::devcloud
