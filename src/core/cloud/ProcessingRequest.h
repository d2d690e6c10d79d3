#pragma once

#include "core/support/RawValue.h"
#include "core/vocabulary/VocabularySnapshot.h"

#include <QByteArray>
#include <optional>

namespace parlanote {

// What the processing endpoint is asked to do with a transcript.
struct ProcessingRequest {
    // Wire values; they differ from the settings' output modes.
    enum class Mode { clean, raw, translate };

    QString text;
    Mode mode = Mode::raw;
    std::optional<QString> sourceLanguage; // two-letter code; none: detect
    std::optional<QString> targetLanguage;
    std::optional<VocabularySnapshot> vocabulary;
    std::optional<QString> tone;

    bool operator==(const ProcessingRequest&) const = default;

    // The wire form: snake-case keys, the languages as null when absent, vocabulary and tone left out.
    QByteArray toJson() const;
};

template <>
struct EnumCases<ProcessingRequest::Mode> {
    static constexpr EnumCase<ProcessingRequest::Mode> all[] = {{ProcessingRequest::Mode::clean, "clean"},
                                                                {ProcessingRequest::Mode::raw, "raw"},
                                                                {ProcessingRequest::Mode::translate, "translate"}};
};

} // namespace parlanote
