#pragma once

#include "devcloud/AccountStorage.h"

#include <QString>
#include <memory>
#include <mutex>
#include <optional>

struct sqlite3;

namespace parlanote::devcloud {

// The accounts in SQLite, the embedded default: one connection behind a mutex.
class AccountDatabase final : public AccountStorage {
public:
    // path is a file, or ":memory:". Throws std::runtime_error when the database cannot be opened.
    explicit AccountDatabase(const QString& path, qint64 accessTokenLifetimeSeconds = 3600);
    ~AccountDatabase() override;

    IssuedSession signIn(const QString& email, double now) override;
    std::optional<IssuedSession> refresh(const QString& refreshToken, double now) override;
    std::optional<Account> accountForAccessToken(const QString& accessToken, double now) override;
    void signOut(const QString& session) override;
    void deleteAccount(const QString& accountId) override;
    int tokenCount() override;
    bool reachable() override { return true; }

private:
    IssuedSession issue(const QString& accountId, const QString& session, double now);
    void migrate();
    void execute(const char* sql);

    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> m_db;
    std::mutex m_mutex;
    qint64 m_lifetime;
};

} // namespace parlanote::devcloud
