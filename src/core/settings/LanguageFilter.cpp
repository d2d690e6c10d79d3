/*
 * Keeps the languages whose lowercased displayName contains the trimmed, lowercased query, in
 * their original order; a blank query keeps them all.
 */
#include "core/settings/LanguageFilter.h"

namespace parlanote {

QList<TargetLanguage> LanguageFilter::matching(const QString& query, const QList<TargetLanguage>& languages) {
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return languages;
    QList<TargetLanguage> matches;
    for (TargetLanguage language : languages) {
        if (displayName(language).toLower().contains(needle))
            matches.append(language);
    }
    return matches;
}

} // namespace parlanote
