#pragma once

#include "core/settings/TargetLanguage.h"

#include <QList>
#include <optional>

namespace parlanote {

// The translation's two sides as the overview page changes them: a source (none: automatic) and a
// target, kept different where the saved languages allow.
struct TranslationPair {
    std::optional<TargetLanguage> source;
    TargetLanguage target;
    bool operator==(const TranslationPair&) const = default;

    // The swap button: source and target change places (an automatic source leaves the target).
    TranslationPair swapped(const QList<TargetLanguage>& saved) const;
    TranslationPair withSource(TargetLanguage language, const QList<TargetLanguage>& saved) const;
    TranslationPair withTarget(TargetLanguage language) const;
};

} // namespace parlanote
