/*
 * Keeps accounts and their sessions in PostgreSQL through libpq, behind the AccountStorage
 * interface that open() picks by scheme. Each public call borrows a pooled connection through a
 * Lease, and take brings the schema up to date until one migration has succeeded. Statements go
 * through run(), which binds values as text and turns failures into exceptions. Multi-statement
 * changes go through inTransaction, so they apply whole or not at all.
 */
#include "devcloud/PostgresAccountDatabase.h"

#include "devcloud/AccountDatabase.h"

#include <QUuid>
#include <libpq-fe.h>
#include <vector>

namespace parlanote::devcloud {

namespace {

// One result, cleared when it goes.
class Result {
public:
    // Takes ownership of the result. Moving empties the source, so each result is cleared once.
    explicit Result(PGresult* result)
        : m_result(result) {}
    Result(Result&& other) noexcept
        : m_result(std::exchange(other.m_result, nullptr)) {}
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ~Result() { PQclear(m_result); }

    int rows() const { return PQntuples(m_result); }
    QString text(int row, int column) const { return QString::fromUtf8(PQgetvalue(m_result, row, column)); }

private:
    PGresult* m_result;
};

// Runs one statement with its values bound. A connection that is gone throws StorageUnavailable; a
// statement the database refused, std::runtime_error.
Result run(PGconn* connection, const char* sql, std::initializer_list<QByteArray> values = {}) {
    // The QByteArrays live in the initializer list until the call returns, so these pointers stay
    // valid through PQexecParams. Each value is sent as text, and the server infers its type.
    std::vector<const char*> bound;
    for (const QByteArray& value : values)
        bound.push_back(value.constData());
    PGresult* result = PQexecParams(connection, sql, int(bound.size()), nullptr, bound.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return Result(result);
    const std::string message = PQerrorMessage(connection);
    PQclear(result);
    // A connection no longer OK means storage itself is gone. Callers such as reachable() treat
    // that apart from a statement the database rejected.
    if (PQstatus(connection) != CONNECTION_OK)
        throw StorageUnavailable(message);
    throw std::runtime_error(message);
}

QByteArray value(const QString& text) {
    return text.toUtf8();
}

QByteArray value(double number) {
    return QByteArray::number(number, 'g', 17);
}

QByteArray value(int number) {
    return QByteArray::number(number);
}

// All of `work` or nothing of it.
template <typename Work>
auto inTransaction(PGconn* connection, Work&& work) {
    // On any exception the transaction is rolled back if the connection still works, and the
    // exception is rethrown. If the connection is down, or the rollback fails, giveBack finds it
    // not OK or not idle and closes it.
    run(connection, "BEGIN");
    try {
        // A void work has no result to hold across COMMIT, so it takes its own branch.
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            run(connection, "COMMIT");
        } else {
            auto result = work();
            run(connection, "COMMIT");
            return result;
        }
    } catch (...) {
        if (PQstatus(connection) == CONNECTION_OK)
            PQclear(PQexec(connection, "ROLLBACK"));
        throw;
    }
}

// The schema's versions, each a list of statements; the version table says how far a database is.
const std::vector<std::vector<const char*>> schema{
    {"CREATE TABLE users (id TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE)",
     "CREATE TABLE access_tokens (token TEXT PRIMARY KEY, user_id TEXT NOT NULL REFERENCES users(id) ON DELETE "
     "CASCADE, session TEXT NOT NULL, expires_at DOUBLE PRECISION NOT NULL)",
     "CREATE TABLE refresh_tokens (token TEXT PRIMARY KEY, user_id TEXT NOT NULL REFERENCES users(id) ON DELETE "
     "CASCADE, session TEXT NOT NULL, issued_at DOUBLE PRECISION NOT NULL)",
     "CREATE INDEX access_tokens_session ON access_tokens (session)",
     "CREATE INDEX refresh_tokens_session ON refresh_tokens (session)",
     "CREATE INDEX refresh_tokens_user ON refresh_tokens (user_id)"},
};

// Any number, as long as every instance takes the same: it serialises their migrations.
constexpr const char* migrationLock = "SELECT pg_advisory_xact_lock(5272746197)";

} // namespace

// Borrows a pooled connection for one call and returns it on destruction, even when a statement
// throws. When take itself throws, no Lease exists, and take has already released its slot.
class PostgresAccountDatabase::Lease {
public:
    explicit Lease(PostgresAccountDatabase& database)
        : m_database(database)
        , m_connection(database.take()) {}
    ~Lease() { m_database.giveBack(m_connection); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    PGconn* get() const { return m_connection; }

private:
    PostgresAccountDatabase& m_database;
    PGconn* m_connection;
};

PostgresAccountDatabase::PostgresAccountDatabase(QString connection, qint64 accessTokenLifetimeSeconds)
    : m_connection(connection.toUtf8())
    , m_lifetime(accessTokenLifetimeSeconds) {}

PostgresAccountDatabase::~PostgresAccountDatabase() {
    for (PGconn* connection : m_idle)
        PQfinish(connection);
}

// An idle connection, or a new one while fewer than `connections` are out; waits for one otherwise.
PGconn* PostgresAccountDatabase::take() {
    PGconn* connection = nullptr;
    {
        std::unique_lock lock(m_mutex);
        // m_lent counts every connection out, including one still being opened. It rises under the
        // lock, so the slot stays reserved while the slow connect runs unlocked.
        m_returned.wait(lock, [this] { return !m_idle.empty() || m_lent < connections; });
        if (!m_idle.empty()) {
            connection = m_idle.back();
            m_idle.pop_back();
        }
        ++m_lent;
    }
    // An idle connection that has broken is reconnected in place. If that fails too, the check
    // below throws.
    if (connection && PQstatus(connection) != CONNECTION_OK)
        PQreset(connection);
    if (!connection) {
        const char* keywords[] = {"dbname", "connect_timeout", nullptr};
        const char* values[] = {m_connection.constData(), "3", nullptr};
        connection = PQconnectdbParams(keywords, values, 1);
    }
    try {
        if (PQstatus(connection) != CONNECTION_OK)
            throw StorageUnavailable(PQerrorMessage(connection));
        migrate(connection);
    } catch (...) {
        PQfinish(connection);
        std::lock_guard lock(m_mutex);
        --m_lent;
        m_returned.notify_one();
        throw;
    }
    return connection;
}

// A connection left in a transaction, or broken, is closed rather than lent again.
void PostgresAccountDatabase::giveBack(PGconn* connection) {
    const bool reusable = PQstatus(connection) == CONNECTION_OK && PQtransactionStatus(connection) == PQTRANS_IDLE;
    if (!reusable)
        PQfinish(connection);
    std::lock_guard lock(m_mutex);
    if (reusable)
        m_idle.push_back(connection);
    --m_lent;
    m_returned.notify_one();
}

void PostgresAccountDatabase::migrate(PGconn* connection) {
    {
        std::lock_guard lock(m_mutex);
        // The flag is only a shortcut, and two connections may both get past it. The advisory lock
        // below, plus a fresh read of the version, leaves the later one nothing to do.
        if (m_migrated)
            return;
    }
    inTransaction(connection, [connection] {
        run(connection, migrationLock);
        run(connection, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        const Result current = run(connection, "SELECT coalesce(max(version), 0) FROM schema_version");
        // The stored version counts the schema steps applied. A fresh database reads 0, runs
        // schema[0] and records 1. One already at 1 skips the loop.
        for (int version = current.text(0, 0).toInt(); version < int(schema.size()); ++version) {
            for (const char* statement : schema[std::size_t(version)])
                run(connection, statement);
            run(connection, "INSERT INTO schema_version (version) VALUES ($1)", {value(version + 1)});
        }
    });
    // Set only after the transaction has committed. A failed migration leaves it false, so the
    // next take tries again.
    std::lock_guard lock(m_mutex);
    m_migrated = true;
}

IssuedSession PostgresAccountDatabase::issue(PGconn* connection, const QString& accountId, const QString& session,
                                             double now) {
    // Expired access tokens of every account are purged whenever tokens are issued. Lookups only
    // filter them out.
    run(connection, "DELETE FROM access_tokens WHERE expires_at <= $1", {value(now)});
    // Two fresh random tokens are made, and the access token expires m_lifetime after now.
    const IssuedSession issued{randomToken(), randomToken(), m_lifetime, now + double(m_lifetime)};
    run(connection, "INSERT INTO access_tokens (token, user_id, session, expires_at) VALUES ($1, $2, $3, $4)",
        {value(issued.accessToken), value(accountId), value(session), value(issued.expiresAt)});
    run(connection, "INSERT INTO refresh_tokens (token, user_id, session, issued_at) VALUES ($1, $2, $3, $4)",
        {value(issued.refreshToken), value(accountId), value(session), value(now)});
    return issued;
}

IssuedSession PostgresAccountDatabase::signIn(const QString& email, double now) {
    const Lease lease(*this);
    PGconn* connection = lease.get();
    return inTransaction(connection, [&] {
        // For an email already stored, the insert does nothing and its generated id is dropped.
        // The select then returns the account's id either way, inside the same transaction.
        run(connection, "INSERT INTO users (id, email) VALUES ($1, $2) ON CONFLICT (email) DO NOTHING",
            {value(QUuid::createUuid().toString(QUuid::WithoutBraces)), value(email)});
        const QString accountId = run(connection, "SELECT id FROM users WHERE email = $1", {value(email)}).text(0, 0);
        const IssuedSession issued =
            issue(connection, accountId, QUuid::createUuid().toString(QUuid::WithoutBraces), now);
        // Each session holds one refresh token: the account's least recently used sessions beyond the limit end.
        run(connection,
            "DELETE FROM refresh_tokens WHERE user_id = $1 AND token NOT IN (SELECT token FROM refresh_tokens "
            "WHERE user_id = $1 ORDER BY issued_at DESC LIMIT $2)",
            {value(accountId), value(maxSessionsPerAccount)});
        // Access tokens of sessions whose refresh token was just removed go too, so an ended
        // session stops at once rather than at expiry. If the limit were 3, a fourth sign-in would
        // delete the oldest refresh token by issued_at, then that session's access tokens.
        run(connection,
            "DELETE FROM access_tokens WHERE user_id = $1 AND session NOT IN (SELECT session FROM refresh_tokens "
            "WHERE user_id = $1)",
            {value(accountId)});
        return issued;
    });
}

// Spent by deleting it: of two refreshes with the same token, on any instances, one gets the row.
std::optional<IssuedSession> PostgresAccountDatabase::refresh(const QString& refreshToken, double now) {
    const Lease lease(*this);
    PGconn* connection = lease.get();
    return inTransaction(connection, [&]() -> std::optional<IssuedSession> {
        // The new tokens keep the spent token's account and session, so a session survives
        // refreshes and signOut still ends it by id.
        const Result spent = run(connection, "DELETE FROM refresh_tokens WHERE token = $1 RETURNING user_id, session",
                                 {value(refreshToken)});
        if (spent.rows() == 0)
            return std::nullopt;
        return issue(connection, spent.text(0, 0), spent.text(0, 1), now);
    });
}

std::optional<Account> PostgresAccountDatabase::accountForAccessToken(const QString& accessToken, double now) {
    const Lease lease(*this);
    // Expiry is checked here against now, and expired rows are left for issue to purge. This is
    // one statement, so no transaction is needed.
    const Result found = run(lease.get(),
                             "SELECT users.id, users.email, access_tokens.session FROM access_tokens JOIN users ON "
                             "users.id = access_tokens.user_id WHERE access_tokens.token = $1 AND "
                             "access_tokens.expires_at > $2",
                             {value(accessToken), value(now)});
    if (found.rows() == 0)
        return std::nullopt;
    return Account{found.text(0, 0), found.text(0, 1), found.text(0, 2)};
}

void PostgresAccountDatabase::signOut(const QString& session) {
    const Lease lease(*this);
    PGconn* connection = lease.get();
    inTransaction(connection, [&] {
        run(connection, "DELETE FROM access_tokens WHERE session = $1", {value(session)});
        run(connection, "DELETE FROM refresh_tokens WHERE session = $1", {value(session)});
    });
}

void PostgresAccountDatabase::deleteAccount(const QString& accountId) {
    const Lease lease(*this);
    // Both token tables reference users with ON DELETE CASCADE, so this removes the account's
    // tokens too.
    run(lease.get(), "DELETE FROM users WHERE id = $1", {value(accountId)});
}

int PostgresAccountDatabase::tokenCount() {
    const Lease lease(*this);
    return run(lease.get(), "SELECT (SELECT count(*) FROM access_tokens) + (SELECT count(*) FROM refresh_tokens)")
        .text(0, 0)
        .toInt();
}

bool PostgresAccountDatabase::reachable() {
    // Only a lost or unobtainable connection counts as unreachable. Any other statement error
    // still propagates.
    try {
        const Lease lease(*this);
        run(lease.get(), "SELECT 1");
        return true;
    } catch (const StorageUnavailable&) {
        return false;
    }
}

std::unique_ptr<AccountStorage> AccountStorage::open(const QString& database, qint64 accessTokenLifetimeSeconds) {
    // Any database string without a postgres scheme goes to AccountDatabase.
    if (isPostgres(database))
        return std::make_unique<PostgresAccountDatabase>(database, accessTokenLifetimeSeconds);
    return std::make_unique<AccountDatabase>(database, accessTokenLifetimeSeconds);
}

bool AccountStorage::isPostgres(const QString& database) {
    return database.startsWith(QStringLiteral("postgresql://")) || database.startsWith(QStringLiteral("postgres://"));
}

} // namespace parlanote::devcloud
