/*
 * Checks a new vocabulary word in a fixed order (empty, length, word count, duplicate) and returns
 * the first failure or the trimmed word; hint maps each failure to the text shown to the user.
 */
#include "core/vocabulary/VocabularyInputValidator.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

namespace parlanote {

namespace {

// Counts grapheme clusters, so "é" written as e plus a combining accent counts as one character
// against maxCharacters; empty text gives 0.
int perceivedCharacters(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

} // namespace

std::variant<QString, VocabularyError> VocabularyInputValidator::validate(const QString& input,
                                                                          const QList<VocabularyEntry>& existing) {
    const QString word = input.trimmed();
    if (word.isEmpty())
        return VocabularyError::empty;
    if (perceivedCharacters(word) > maxCharacters)
        return VocabularyError::tooLong;
    // Only spaces separate words: a tab leaves "a\tb" as one word, and repeated spaces count once
    // because empty parts are skipped.
    if (word.split(u' ', Qt::SkipEmptyParts).size() > maxWords)
        return VocabularyError::tooManyWords;
    const QString lower = word.toLower();
    // Duplicates are found case-insensitively, so "Word" is refused when "word" already exists.
    for (const VocabularyEntry& entry : existing) {
        if (entry.canonical.toLower() == lower)
            return VocabularyError::duplicate;
    }
    return word;
}

std::optional<QString> VocabularyInputValidator::hint(VocabularyError error) {
    switch (error) {
    case VocabularyError::empty:
        return std::nullopt;
    case VocabularyError::tooLong:
        return QCoreApplication::translate("parlanote::VocabularyInputValidator", "Too long \u2014 max %1 characters")
            .arg(maxCharacters);
    case VocabularyError::tooManyWords:
        return QCoreApplication::translate("parlanote::VocabularyInputValidator", "Too many words \u2014 max %1 words")
            .arg(maxWords);
    case VocabularyError::duplicate:
        return QCoreApplication::translate("parlanote::VocabularyInputValidator", "Already in your vocabulary");
    }
    return std::nullopt;
}

} // namespace parlanote
