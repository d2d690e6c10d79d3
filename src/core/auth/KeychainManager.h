#pragma once

#include "core/auth/TokenStore.h"

#include <QMutex>

namespace parlanote {

// Reads a bearer token that a developer placed in ".dev-token" in the application-data folder, with an
// in-memory cache. The application never writes the file.
class KeychainManager final : public TokenStore {
public:
    static constexpr qint64 maxFileBytes = 8192;
    static inline const QString fileName = QStringLiteral(".dev-token");

    explicit KeychainManager(QString baseDirectory);

    std::optional<QString> load() override;
    bool hasToken() override;
    void remove() override;

    QString filePath() const { return m_baseDirectory + u'/' + fileName; }

private:
    QString m_baseDirectory;
    QMutex m_cacheLock;
    std::optional<QString> m_cachedToken;
};

} // namespace parlanote
