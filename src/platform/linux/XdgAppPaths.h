#pragma once

#include "core/system/AppPaths.h"

namespace parlanote {

// The XDG folders: data in "$XDG_DATA_HOME/Parlanote"; recordings in "$XDG_RUNTIME_DIR/parlanote", or,
// without a usable runtime folder, in a per-user "parlanote-<uid>" folder inside the temporary location.
class XdgAppPaths final : public AppPaths {
public:
    QString applicationDataDirectory() const override;
    QString recordingsDirectory() const override;

    // Creates path with mode 0700, or accepts an existing real directory owned by the user and
    // tightens its mode to 0700. False (with a log line) when neither works.
    static bool ensurePrivateDirectory(const QString& path);
};

} // namespace parlanote
