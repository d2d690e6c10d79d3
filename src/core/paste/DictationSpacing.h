#pragma once

#include <QString>
#include <optional>

namespace parlanote::DictationSpacing {

// Consecutive dictations into one field do not run together ("fridayplease"): after a word or a closing
// punctuation mark the new text starts with a space.
QString joined(const QString& text, std::optional<QChar> before);
// For the clipboard, where what comes before cannot be read: a finished sentence ends with a space.
QString withSpaceAfterSentence(const QString& text);

} // namespace parlanote::DictationSpacing
