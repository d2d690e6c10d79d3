#pragma once

#include "core/system/BundleInfo.h"

namespace parlanote {

// The deployment values compiled in from the build's PARLANOTE_* options.
class CompiledBundleInfo final : public BundleInfo {
public:
    std::optional<QString> string(const QString& key) const override;
};

} // namespace parlanote
