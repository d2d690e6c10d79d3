#pragma once

#include "core/cloud/ProcessingRequest.h"
#include "core/cloud/TranscriptionRequest.h"
#include "core/settings/SettingsEnums.h"
#include "core/settings/TargetLanguage.h"

namespace parlanote {

// Builds the requests of one dictation from the settings of the moment.
class DictationRequests {
public:
    struct InputLanguages {
        std::optional<TargetLanguage> transcribe;
        std::optional<TargetLanguage> cleanup;
        std::optional<TargetLanguage> translate;
    };

    // The spoken language is the one chosen for the current output mode.
    static TranscriptionRequest transcription(OutputMode outputMode, const InputLanguages& inputLanguages,
                                              std::optional<VocabularySnapshot> vocabulary,
                                              std::optional<QString> audioRmsBucket, QString requestKey);
    // The tone is left out for raw text and for "preserve".
    static ProcessingRequest processing(QString text, ProcessingRequest::Mode mode,
                                        std::optional<QString> sourceLanguage, std::optional<QString> targetLanguage,
                                        std::optional<VocabularySnapshot> vocabulary, Tone tone);
};

} // namespace parlanote
