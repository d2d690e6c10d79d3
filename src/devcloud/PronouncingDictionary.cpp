/*
 * Loads a dictionary file once into a vector of entries plus a hash from word to position. It then
 * answers lookups by word, and finds sound-alike words by scanning every entry for phone lists one
 * edit away.
 */
#include "devcloud/PronouncingDictionary.h"

#include <QFile>
#include <QTextStream>
#include <algorithm>

namespace parlanote::devcloud {

namespace {

// True when b is a with exactly one phone changed, inserted or deleted.
bool oneSoundApart(const QStringList& a, const QStringList& b) {
    // Equal lengths allow only a substitution, and lengths one apart only an insertion or
    // deletion; anything else is false. For example K AE T against K AH T counts one difference
    // and is true, while identical lists count none and are false.
    const qsizetype lengthDifference = a.size() - b.size();
    if (lengthDifference == 0) {
        int differences = 0;
        for (qsizetype i = 0; i < a.size() && differences < 2; ++i)
            differences += a[i] != b[i];
        return differences == 1;
    }
    if (std::abs(lengthDifference) != 1)
        return false;
    const QStringList& longer = lengthDifference > 0 ? a : b;
    const QStringList& shorter = lengthDifference > 0 ? b : a;
    // After skipping the common prefix, the rest of the shorter list must match the longer one
    // shifted by one. K AE T against K R AE T stops at 1, then AE and T match longer[2] and
    // longer[3].
    qsizetype i = 0;
    while (i < shorter.size() && longer[i] == shorter[i])
        ++i;
    for (qsizetype j = i; j < shorter.size(); ++j) {
        if (longer[j + 1] != shorter[j])
            return false;
    }
    return true;
}

} // namespace

PronouncingDictionary::PronouncingDictionary(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream stream(&file);
    QString line;
    while (stream.readLineInto(&line)) {
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        if (parts.size() < 2 || parts[0].contains(u'('))
            continue; // alternative pronunciations ("word(2)") are skipped
        // The first line for a word wins; later lines for it never replace it.
        if (m_index.contains(parts[0]))
            continue;
        m_index.insert(parts[0], qsizetype(m_words.size()));
        m_words.push_back({parts[0], parts.mid(1)});
    }
}

QStringList PronouncingDictionary::phones(const QString& word) const {
    const auto it = m_index.constFind(word.toLower());
    return it == m_index.cend() ? QStringList() : m_words[std::size_t(*it)].phones;
}

QStringList PronouncingDictionary::neighbours(const QString& word, int limit) const {
    const QString lower = word.toLower();
    const QStringList target = phones(lower);
    if (target.isEmpty())
        return {};
    QStringList found;
    for (const Entry& entry : m_words) {
        // Possessives ("maria's") are the same word to a listener.
        if (entry.word != lower && !entry.word.contains(u'\'') && oneSoundApart(target, entry.phones))
            found.append(entry.word);
    }
    // Sorting comes before truncation, so the limit keeps the alphabetically first matches.
    std::sort(found.begin(), found.end());
    return found.mid(0, limit);
}

} // namespace parlanote::devcloud
