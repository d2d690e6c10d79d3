#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace parlanote::devcloud {

// Why a translation could not be made (the reply's 502 detail).
struct TranslationUnavailable {
    QString reason;
    int upstreamStatus;
};

// The local stand-ins for the cloud's text services: vocabulary spelling, clean-up in a tone, and
// translation through apertium.
class TextProcessor {
public:
    // Writes each vocabulary word as the user spells it wherever one of its variants (or the word in
    // another case) stands as a whole word.
    static QString applyVocabulary(const QString& text, const QMap<QString, QStringList>& vocabulary);
    // Drops fillers, fixes capitalisation (sentences, "I", days and months) and sentence punctuation, and
    // applies the tone ("casual", "neutral", "formal"; anything else keeps the wording).
    static QString clean(const QString& text, const QString& tone);
    // Two-letter codes; no source means English. The translation, or why there is none.
    static std::variant<QString, TranslationUnavailable>
    translate(const QString& text, const std::optional<QString>& source, const QString& target);
};

} // namespace parlanote::devcloud
