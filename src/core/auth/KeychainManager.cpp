/*
 * Reads the developer token file through PrivateFile and caches the decoded token under
 * m_cacheLock. load and hasToken consult the cache first, and remove clears the cache only after
 * the file is gone.
 */
#include "core/auth/KeychainManager.h"

#include "core/auth/StoreError.h"
#include "core/support/PrivateFile.h"

#include <QFile>
#include <QStringDecoder>

namespace parlanote {

KeychainManager::KeychainManager(QString baseDirectory)
    : m_baseDirectory(std::move(baseDirectory)) {}

std::optional<QString> KeychainManager::load() {
    {
        // The lock is scoped to this block, so it is never held while the file is read.
        QMutexLocker lock(&m_cacheLock);
        if (m_cachedToken && !m_cachedToken->isEmpty())
            return m_cachedToken;
    }
    // Reads at most maxFileBytes; when PrivateFile::read yields nothing, there is no token.
    const std::optional<QByteArray> contents = PrivateFile::read(filePath(), maxFileBytes);
    if (!contents)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Trimming drops surrounding whitespace such as a trailing newline. Any invalid UTF-8 rejects
    // the whole file.
    const QString token = QString(utf8(*contents)).trimmed();
    if (utf8.hasError())
        return std::nullopt;
    if (token.isEmpty())
        return std::nullopt;
    QMutexLocker lock(&m_cacheLock);
    // Only a successfully decoded, non-empty token is cached, so a failed read is retried on the
    // next call.
    m_cachedToken = token;
    return token;
}

bool KeychainManager::hasToken() {
    {
        QMutexLocker lock(&m_cacheLock);
        if (m_cachedToken && !m_cachedToken->isEmpty())
            return true;
    }
    return load().has_value();
}

// Unlike the session store, a failed removal keeps the cached token.
void KeychainManager::remove() {
    QFile file(filePath());
    // A missing file is no error. When an existing file cannot be deleted, the throw skips the
    // reset, so the cached token stays.
    if (file.exists() && !file.remove())
        throw TokenStoreError::deleteFailed(QStringLiteral("RemoveError"));
    QMutexLocker lock(&m_cacheLock);
    m_cachedToken.reset();
}

} // namespace parlanote
