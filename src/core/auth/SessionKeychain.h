#pragma once

#include "core/auth/SessionStore.h"

#include <QMutex>

namespace parlanote {

// Keeps the session in ".session.json" (mode 0600, folder 0700) in the application-data folder, with an
// in-memory cache: once loaded or saved, the file is not read again until the session is removed. The
// lock guards only the cache and is never held during file input or output.
class SessionKeychain final : public SessionStore {
public:
    static constexpr qint64 maxFileBytes = 16384;
    static inline const QString fileName = QStringLiteral(".session.json");

    explicit SessionKeychain(QString baseDirectory);
    // The process-wide instance, in "Parlanote" inside the user's data folder.

    std::optional<StoredSession> load() override;
    void save(const StoredSession& session) override;
    void remove() override;

    QString filePath() const { return m_baseDirectory + u'/' + fileName; }

private:
    QString m_baseDirectory;
    QMutex m_cacheLock;
    std::optional<StoredSession> m_cachedSession;
};

} // namespace parlanote
