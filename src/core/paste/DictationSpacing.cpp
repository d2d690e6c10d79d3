/*
 * Decides whether a space goes between dictations, using the Unicode categories of the characters
 * on either side.
 */
#include "core/paste/DictationSpacing.h"

namespace parlanote::DictationSpacing {

namespace {

// A word, or punctuation that ends something (not "(", an opening quote or a dash).
bool endsAWord(QChar character) {
    // Opening brackets, opening quotes, dashes and connectors such as '_' expect the next text to
    // attach directly.
    switch (character.category()) {
    case QChar::Punctuation_Open:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Connector:
        return false;
    default:
        return character.isLetterOrNumber() || character.isPunct();
    }
}

} // namespace

QString joined(const QString& text, std::optional<QChar> before) {
    // With 'y' before and text 'please', the result is ' please'. With '(' before, or text
    // starting with ',', the text is returned unchanged.
    if (!before || text.isEmpty() || text.front().isSpace() || text.front().isPunct() || !endsAWord(*before))
        return text;
    return QLatin1Char(' ') + text;
}

QString withSpaceAfterSentence(const QString& text) {
    static const QString sentenceEnds = QStringLiteral(".!?\u2026");
    if (text.isEmpty() || !sentenceEnds.contains(text.back()))
        return text;
    return text + QLatin1Char(' ');
}

} // namespace parlanote::DictationSpacing
