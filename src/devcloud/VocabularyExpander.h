#pragma once

#include <QStringList>

namespace parlanote::devcloud {

class PronouncingDictionary;

// Likely mis-hearings and misspellings of a vocabulary word, deterministic: the words one sound away in
// the pronouncing dictionary, the word without diacritics, and the phrase run together.
QStringList expandVariants(const QString& canonical, const PronouncingDictionary& dictionary);

} // namespace parlanote::devcloud
