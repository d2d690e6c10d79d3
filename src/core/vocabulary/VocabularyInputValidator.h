#pragma once

#include "core/vocabulary/VocabularyEntry.h"

#include <QList>
#include <optional>
#include <variant>

namespace parlanote {

enum class VocabularyError { empty, tooLong, tooManyWords, duplicate };

// Checks what the user typed as a new vocabulary word.
class VocabularyInputValidator {
public:
    static constexpr int maxCharacters = 40; // user-perceived characters
    static constexpr int maxWords = 4;       // separated by the space character only

    // The trimmed word, or why it cannot be added.
    static std::variant<QString, VocabularyError> validate(const QString& input,
                                                           const QList<VocabularyEntry>& existing);
    // The hint the vocabulary page shows; none for an empty input.
    static std::optional<QString> hint(VocabularyError error);
};

} // namespace parlanote
