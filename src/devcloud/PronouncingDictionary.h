#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace parlanote::devcloud {

// The CMU pronouncing dictionary: lower-case words with their phones. Read-only after loading; safe to
// share between threads.
class PronouncingDictionary {
public:
    static QString defaultPath() { return QStringLiteral("/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict"); }

    // An empty dictionary when the file cannot be read.
    explicit PronouncingDictionary(const QString& path);

    bool isEmpty() const { return m_words.empty(); }
    // The first pronunciation of a word (any case), or an empty list.
    QStringList phones(const QString& word) const;
    // Words that sound one phone away (one phone changed, added or dropped), sorted, at most limit.
    QStringList neighbours(const QString& word, int limit) const;

private:
    struct Entry {
        QString word;
        QStringList phones;
    };
    std::vector<Entry> m_words;        // first pronunciation of each word, in file order
    QHash<QString, qsizetype> m_index; // word → position in m_words
};

} // namespace parlanote::devcloud
