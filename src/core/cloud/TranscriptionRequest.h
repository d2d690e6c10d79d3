#pragma once

#include "core/vocabulary/VocabularySnapshot.h"

#include <optional>

namespace parlanote {

// The form fields sent with a recording; a field that is absent or empty is not sent.
struct TranscriptionRequest {
    std::optional<QString> language; // two-letter code; none: detect
    std::optional<VocabularySnapshot> vocabulary;
    std::optional<QString> audioRmsBucket;
    std::optional<QString> requestKey;

    bool operator==(const TranscriptionRequest&) const = default;
};

} // namespace parlanote
