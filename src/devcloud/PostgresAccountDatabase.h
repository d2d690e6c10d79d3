#pragma once

#include "devcloud/AccountStorage.h"

#include <QByteArray>
#include <condition_variable>
#include <mutex>
#include <vector>

struct pg_conn;

namespace parlanote::devcloud {

// The accounts in PostgreSQL, for a cloud of several instances sharing one database: a few connections
// (libpq) lent one call at a time. Every query binds its values; each change is one transaction. The
// schema is made, or brought to the current version, on the first connection, once across instances.
// A database that does not answer makes each call throw StorageUnavailable, and a later call connects
// again.
class PostgresAccountDatabase final : public AccountStorage {
public:
    static constexpr int connections = 4;

    // connection: a libpq connection string ("postgresql://user@host/db"). Does not connect yet.
    PostgresAccountDatabase(QString connection, qint64 accessTokenLifetimeSeconds);
    ~PostgresAccountDatabase() override;

    IssuedSession signIn(const QString& email, double now) override;
    std::optional<IssuedSession> refresh(const QString& refreshToken, double now) override;
    std::optional<Account> accountForAccessToken(const QString& accessToken, double now) override;
    void signOut(const QString& session) override;
    void deleteAccount(const QString& accountId) override;
    int tokenCount() override;
    bool reachable() override;

    class Lease;

private:
    friend class Lease;
    pg_conn* take();
    void giveBack(pg_conn* connection);
    void migrate(pg_conn* connection);
    IssuedSession issue(pg_conn* connection, const QString& accountId, const QString& session, double now);

    QByteArray m_connection;
    qint64 m_lifetime;
    std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<pg_conn*> m_idle;
    int m_lent = 0;
    bool m_migrated = false;
};

} // namespace parlanote::devcloud
