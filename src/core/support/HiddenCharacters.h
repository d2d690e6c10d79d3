#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <algorithm>

namespace parlanote {

// Characters that do not show as themselves: controls and line breaks, formatting (direction overrides,
// zero widths), spaces, surrogates, private and unassigned code points. Text holding any of them can pass
// for other text. Header-only: the local cloud checks addresses with the same rule.
inline bool isHiddenCharacter(char32_t codePoint) {
    switch (QChar::category(codePoint)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Separator_Space:
        return true;
    default:
        return false;
    }
}

inline bool hasHiddenCharacters(const QString& text) {
    const QList<uint> codePoints = text.toUcs4();
    return std::any_of(codePoints.cbegin(), codePoints.cend(),
                       [](uint codePoint) { return isHiddenCharacter(char32_t(codePoint)); });
}

} // namespace parlanote
