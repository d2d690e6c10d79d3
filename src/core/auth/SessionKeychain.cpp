/*
 * Keeps the session as JSON in a private file, with a cached copy under m_cacheLock. load returns
 * the cache when it is set, and otherwise parses the file and caches only a valid session. save
 * writes the file before updating the cache. remove clears the cache even when the file cannot be
 * deleted, then reports the failure.
 */
#include "core/auth/SessionKeychain.h"

#include "core/auth/StoreError.h"
#include "core/support/PrivateFile.h"

#include <QFile>

namespace parlanote {

SessionKeychain::SessionKeychain(QString baseDirectory)
    : m_baseDirectory(std::move(baseDirectory)) {}

std::optional<StoredSession> SessionKeychain::load() {
    {
        QMutexLocker lock(&m_cacheLock);
        if (m_cachedSession)
            return m_cachedSession;
    }
    // An oversized, unreadable or corrupt file counts as no session and stays where it is.
    const std::optional<QByteArray> contents = PrivateFile::read(filePath(), maxFileBytes);
    if (!contents)
        return std::nullopt;
    // A file that fromJson rejects is not cached, so the next load reads it again.
    const std::optional<StoredSession> session = StoredSession::fromJson(*contents);
    if (!session)
        return std::nullopt;
    QMutexLocker lock(&m_cacheLock);
    m_cachedSession = session;
    return session;
}

void SessionKeychain::save(const StoredSession& session) {
    // The folder is made before the file is written. On either failure the cache keeps its
    // previous value.
    if (const auto failure = PrivateFile::makeDirectory(m_baseDirectory))
        throw SessionStoreError::saveFailed(*failure);
    if (const auto failure = PrivateFile::write(filePath(), session.toJson()))
        throw SessionStoreError::saveFailed(*failure);
    QMutexLocker lock(&m_cacheLock);
    m_cachedSession = session;
}

void SessionKeychain::remove() {
    QFile file(filePath());
    // A file that does not exist is no error.
    const bool failed = file.exists() && !file.remove();
    {
        QMutexLocker lock(&m_cacheLock);
        // The cache is cleared even on a failed delete, so the next load reads the file that is
        // still on disk.
        m_cachedSession.reset();
    }
    if (failed)
        throw SessionStoreError::deleteFailed(QStringLiteral("RemoveError"));
}

} // namespace parlanote
