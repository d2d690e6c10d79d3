/*
 * Keeps accounts and their sign-in tokens in one SQLite connection, and each public method holds
 * m_mutex. The constructor creates the file owner-only, turns on foreign keys and WAL, then
 * migrate brings the schema to user_version 2. signIn and refresh both end in issue, which prunes
 * expired access tokens and writes a new access and refresh pair for a session. Statement
 * finalises each query on every path, including the std::runtime_error thrown for any SQLite
 * failure.
 */
#include "devcloud/AccountDatabase.h"

#include <QRandomGenerator>
#include <QUuid>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdexcept>
#include <unistd.h>

namespace parlanote::devcloud {

namespace {

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because utf8 is
    // destroyed when bind returns, before step runs.
    Statement& bind(int index, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, int value) {
        sqlite3_bind_int(m_statement, index, value);
        return *this;
    }
    Statement& bind(int index, double value) {
        sqlite3_bind_double(m_statement, index, value);
        return *this;
    }
    // Returns true while a result row is ready and false once the statement is done; any other
    // result, such as a constraint violation, throws.
    bool step() {
        const int result = sqlite3_step(m_statement);
        if (result != SQLITE_ROW && result != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(m_statement)));
        return result == SQLITE_ROW;
    }
    int integer(int column) const { return sqlite3_column_int(m_statement, column); }
    QString text(int column) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column)));
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace

// Eight 32-bit words from the system generator make 32 bytes, which URL-safe Base64 without
// padding writes as 43 characters.
QString randomToken() {
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

void AccountDatabase::Closer::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

AccountDatabase::AccountDatabase(const QString& path, qint64 accessTokenLifetimeSeconds)
    : m_lifetime(accessTokenLifetimeSeconds) {
    // Tokens live here: the file is the user's alone from the start (SQLite's own files take its mode).
    if (path != QStringLiteral(":memory:")) {
        // Creating the file first with mode 0600 makes it owner-only before SQLite opens it; a
        // failure here is ignored, and sqlite3_open_v2 reports the error.
        const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // The handle is owned before the result is checked, so a handle that SQLite returns together
    // with an error is still closed by Closer.
    m_db.reset(db);
    if (opened != SQLITE_OK)
        throw std::runtime_error(db ? sqlite3_errmsg(db) : "cannot open the database");
    // Another process on the same file (a second instance) makes writers wait their turn, not fail.
    sqlite3_busy_timeout(m_db.get(), 5000);
    execute("PRAGMA foreign_keys = ON");
    execute("PRAGMA journal_mode = WAL");
    migrate();
}

// Version 2 knows which sign-in each token belongs to. Tokens of version 1 (none, in a new file) are kept,
// each its own sign-in, so that nobody is signed out by the upgrade; spent refresh tokens go.
void AccountDatabase::migrate() {
    // user_version is 0 in a new file, so a new file goes through the whole migration.
    int version = 0;
    {
        Statement read(m_db.get(), "PRAGMA user_version");
        read.step();
        version = read.integer(0);
    }
    if (version >= 2)
        return;
    // If any step throws, COMMIT is never reached and nothing of the migration is kept.
    execute("BEGIN");
    // The version 1 tables are made when missing, so the copies below also work on a new file,
    // where they copy nothing.
    execute("CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE)");
    execute("CREATE TABLE IF NOT EXISTS access_tokens (token TEXT PRIMARY KEY, "
            "user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE, expires_at REAL NOT NULL)");
    execute("CREATE TABLE IF NOT EXISTS refresh_tokens (token TEXT PRIMARY KEY, "
            "user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE, used INTEGER NOT NULL DEFAULT 0)");
    execute("CREATE TABLE access_tokens_2 (token TEXT PRIMARY KEY, "
            "user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE, session TEXT NOT NULL, "
            "expires_at REAL NOT NULL)");
    execute("CREATE TABLE refresh_tokens_2 (token TEXT PRIMARY KEY, "
            "user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE, session TEXT NOT NULL, "
            "issued_at REAL NOT NULL)");
    // Each old access token gets its own session: token abc becomes session v1-abc.
    execute("INSERT INTO access_tokens_2 SELECT token, user_id, 'v1-' || token, expires_at FROM access_tokens");
    // Only unused refresh tokens move. issued_at 0 makes them older than any later token, so
    // signIn trims them first.
    execute("INSERT INTO refresh_tokens_2 SELECT token, user_id, 'v1-' || token, 0 FROM refresh_tokens WHERE used = 0");
    execute("DROP TABLE access_tokens");
    execute("DROP TABLE refresh_tokens");
    execute("ALTER TABLE access_tokens_2 RENAME TO access_tokens");
    execute("ALTER TABLE refresh_tokens_2 RENAME TO refresh_tokens");
    execute("CREATE INDEX access_tokens_session ON access_tokens (session)");
    execute("CREATE INDEX refresh_tokens_session ON refresh_tokens (session)");
    execute("PRAGMA user_version = 2");
    execute("COMMIT");
}

AccountDatabase::~AccountDatabase() = default;

void AccountDatabase::execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db.get(), sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "sqlite error";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

// Called with m_mutex held by signIn or refresh. With now 1000 and a lifetime of 3600, the access
// token expires at 4600, and issued_at 1000 ranks the session by recency.
IssuedSession AccountDatabase::issue(const QString& accountId, const QString& session, double now) {
    Statement(m_db.get(), "DELETE FROM access_tokens WHERE expires_at <= ?").bind(1, now).step();
    const IssuedSession issued{randomToken(), randomToken(), m_lifetime, now + double(m_lifetime)};
    Statement(m_db.get(), "INSERT INTO access_tokens (token, user_id, session, expires_at) VALUES (?, ?, ?, ?)")
        .bind(1, issued.accessToken)
        .bind(2, accountId)
        .bind(3, session)
        .bind(4, issued.expiresAt)
        .step();
    Statement(m_db.get(), "INSERT INTO refresh_tokens (token, user_id, session, issued_at) VALUES (?, ?, ?, ?)")
        .bind(1, issued.refreshToken)
        .bind(2, accountId)
        .bind(3, session)
        .bind(4, now)
        .step();
    return issued;
}

IssuedSession AccountDatabase::signIn(const QString& email, double now) {
    std::lock_guard lock(m_mutex);
    // For a known email, the UNIQUE constraint makes this a no-op and the fresh UUID is dropped;
    // either way, the SELECT below finds one id.
    Statement(m_db.get(), "INSERT OR IGNORE INTO users (id, email) VALUES (?, ?)")
        .bind(1, QUuid::createUuid().toString(QUuid::WithoutBraces))
        .bind(2, email)
        .step();
    Statement find(m_db.get(), "SELECT id FROM users WHERE email = ?");
    find.bind(1, email).step();
    const QString accountId = find.text(0);
    const IssuedSession issued = issue(accountId, QUuid::createUuid().toString(QUuid::WithoutBraces), now);
    // Each session holds one refresh token: the account's least recently used sessions beyond the limit end.
    Statement(m_db.get(), "DELETE FROM refresh_tokens WHERE user_id = ?1 AND token NOT IN (SELECT token FROM "
                          "refresh_tokens WHERE user_id = ?1 ORDER BY issued_at DESC LIMIT ?2)")
        .bind(1, accountId)
        .bind(2, maxSessionsPerAccount)
        .step();
    // Access tokens of sessions whose refresh token was just trimmed go too, so the session stops
    // at once. With 11 sessions, the one with the oldest issued_at loses both tokens.
    Statement(m_db.get(), "DELETE FROM access_tokens WHERE user_id = ?1 AND session NOT IN (SELECT session FROM "
                          "refresh_tokens WHERE user_id = ?1)")
        .bind(1, accountId)
        .step();
    return issued;
}

std::optional<IssuedSession> AccountDatabase::refresh(const QString& refreshToken, double now) {
    std::lock_guard lock(m_mutex);
    // Spent by deleting it: of two refreshes with the same token, one gets the row.
    Statement spend(m_db.get(), "DELETE FROM refresh_tokens WHERE token = ? RETURNING user_id, session");
    // No row means the token is unknown or already spent, and nothing is issued.
    if (!spend.bind(1, refreshToken).step())
        return std::nullopt;
    const QString accountId = spend.text(0);
    const QString session = spend.text(1);
    // token is the primary key, so at most one row comes back; stepping to the end completes the
    // statement before issue runs new ones.
    while (spend.step()) {
    }
    // The new pair keeps the same session, and its fresh issued_at marks the session as recently
    // used.
    return issue(accountId, session, now);
}

std::optional<Account> AccountDatabase::accountForAccessToken(const QString& accessToken, double now) {
    std::lock_guard lock(m_mutex);
    Statement find(m_db.get(),
                   "SELECT users.id, users.email, access_tokens.session FROM access_tokens JOIN users ON users.id = "
                   "access_tokens.user_id WHERE access_tokens.token = ? AND access_tokens.expires_at > ?");
    // expires_at > now rejects a token at exactly its expiry, the same bound at which issue
    // deletes it.
    if (!find.bind(1, accessToken).bind(2, now).step())
        return std::nullopt;
    return Account{find.text(0), find.text(1), find.text(2)};
}

void AccountDatabase::signOut(const QString& session) {
    std::lock_guard lock(m_mutex);
    Statement(m_db.get(), "DELETE FROM access_tokens WHERE session = ?").bind(1, session).step();
    Statement(m_db.get(), "DELETE FROM refresh_tokens WHERE session = ?").bind(1, session).step();
}

int AccountDatabase::tokenCount() {
    std::lock_guard lock(m_mutex);
    Statement count(m_db.get(), "SELECT (SELECT count(*) FROM access_tokens) + (SELECT count(*) FROM refresh_tokens)");
    count.step();
    return count.integer(0);
}

void AccountDatabase::deleteAccount(const QString& accountId) {
    std::lock_guard lock(m_mutex);
    Statement(m_db.get(), "DELETE FROM users WHERE id = ?").bind(1, accountId).step();
}

} // namespace parlanote::devcloud
