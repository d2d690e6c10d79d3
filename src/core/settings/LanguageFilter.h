#pragma once

#include "core/settings/TargetLanguage.h"

#include <QList>

namespace parlanote {

// The search of the language pages: a case-insensitive substring match on the English names.
class LanguageFilter {
public:
    // The languages of the list whose display name contains the trimmed query, in the list's order; a
    // blank query returns the list unchanged. Codes are not searched.
    static QList<TargetLanguage> matching(const QString& query, const QList<TargetLanguage>& languages);
};

} // namespace parlanote
