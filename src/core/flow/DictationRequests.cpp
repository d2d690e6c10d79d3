/*
 * Turns the settings of the moment into the two requests of one dictation: the spoken language
 * follows the output mode, and the tone is sent only where it can apply.
 */
#include "core/flow/DictationRequests.h"

namespace parlanote {

TranscriptionRequest DictationRequests::transcription(OutputMode outputMode, const InputLanguages& inputLanguages,
                                                      std::optional<VocabularySnapshot> vocabulary,
                                                      std::optional<QString> audioRmsBucket, QString requestKey) {
    // A mode whose language is unset leaves this empty, so no language field is sent and the
    // language is detected.
    std::optional<TargetLanguage> language;
    switch (outputMode) {
    case OutputMode::transcribe:
        language = inputLanguages.transcribe;
        break;
    case OutputMode::cleanup:
        language = inputLanguages.cleanup;
        break;
    case OutputMode::translation:
        language = inputLanguages.translate;
        break;
    }
    return {language ? std::optional(rawValue(*language)) : std::nullopt, std::move(vocabulary),
            std::move(audioRmsBucket), std::move(requestKey)};
}

ProcessingRequest DictationRequests::processing(QString text, ProcessingRequest::Mode mode,
                                                std::optional<QString> sourceLanguage,
                                                std::optional<QString> targetLanguage,
                                                std::optional<VocabularySnapshot> vocabulary, Tone tone) {
    // Example: clean mode with a tone other than preserve sends rawValue(tone); raw mode, or
    // preserve in any mode, sends no tone.
    const bool toneApplies = mode != ProcessingRequest::Mode::raw && tone != Tone::preserve;
    return {std::move(text),           mode,
            std::move(sourceLanguage), std::move(targetLanguage),
            std::move(vocabulary),     toneApplies ? std::optional(rawValue(tone)) : std::nullopt};
}

} // namespace parlanote
