#pragma once

#include "core/support/Logger.h"
#include "core/vocabulary/VocabularyEntry.h"
#include "core/vocabulary/VocabularyInputValidator.h"
#include "core/vocabulary/VocabularySnapshot.h"

#include <QObject>
#include <optional>
#include <qcoro/qcorotask.h>

namespace parlanote {

class UserDefaults;
class VocabularyExpanding;

// The user's vocabulary, newest first, kept under "vocabulary.entries" as a JSON array. New words are
// expanded by the cloud; words whose expansion failed stay pending and are retried at the next launch.
// Main thread.
class VocabularyStore : public QObject {
    Q_OBJECT

public:
    static inline const QString storeKey = QStringLiteral("vocabulary.entries");

    explicit VocabularyStore(UserDefaults& userDefaults, QObject* parent = nullptr);

    const QList<VocabularyEntry>& entries() const { return m_entries; }

    // Sets the expansion client and retries the pending words in the background.
    void bootstrap(VocabularyExpanding* client);
    // Called by a client that goes away: no request is started on it any more.
    void forgetClient(VocabularyExpanding* client);
    // Validates, adds at the front, and expands the word. Expansion failures leave it pending and are
    // no failure of the call.
    QCoro::Task<std::optional<VocabularyError>> add(QString canonical);
    QCoro::Task<void> retryPendingEntries();
    // Removes every entry with that canonical text.
    void remove(const QString& canonical);
    // Every word with its variants; none when the vocabulary is empty.
    std::optional<VocabularySnapshot> snapshot() const;
    void persist();

signals:
    void entriesChanged();

private:
    void load();
    void update(const QString& canonical, const QStringList& variants);

    UserDefaults& m_userDefaults;
    VocabularyExpanding* m_client = nullptr;
    QList<VocabularyEntry> m_entries;
    Logger m_log{LogCategory::Vocabulary};
};

} // namespace parlanote
