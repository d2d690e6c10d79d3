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

    Statement& bind(int index, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, double value) {
        sqlite3_bind_double(m_statement, index, value);
        return *this;
    }
    bool step() {
        const int result = sqlite3_step(m_statement);
        if (result != SQLITE_ROW && result != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(m_statement)));
        return result == SQLITE_ROW;
    }
    QString text(int column) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column)));
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

QString randomToken() {
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

void AccountDatabase::Closer::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

AccountDatabase::AccountDatabase(const QString& path, qint64 accessTokenLifetimeSeconds)
    : m_lifetime(accessTokenLifetimeSeconds) {
    // Tokens live here: the file is the user's alone from the start (SQLite's own files take its mode).
    if (path != QStringLiteral(":memory:")) {
        const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    m_db.reset(db);
    if (opened != SQLITE_OK)
        throw std::runtime_error(db ? sqlite3_errmsg(db) : "cannot open the database");
    execute("PRAGMA foreign_keys = ON");
    execute("PRAGMA journal_mode = WAL");
    execute("CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE)");
    execute("CREATE TABLE IF NOT EXISTS access_tokens (token TEXT PRIMARY KEY, "
            "user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE, expires_at REAL NOT NULL)");
    execute("CREATE TABLE IF NOT EXISTS refresh_tokens (token TEXT PRIMARY KEY, "
            "user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE, used INTEGER NOT NULL DEFAULT 0)");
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

IssuedSession AccountDatabase::issue(const QString& accountId, double now) {
    const IssuedSession session{randomToken(), randomToken(), m_lifetime, now + double(m_lifetime)};
    Statement(m_db.get(), "INSERT INTO access_tokens (token, user_id, expires_at) VALUES (?, ?, ?)")
        .bind(1, session.accessToken)
        .bind(2, accountId)
        .bind(3, session.expiresAt)
        .step();
    Statement(m_db.get(), "INSERT INTO refresh_tokens (token, user_id) VALUES (?, ?)")
        .bind(1, session.refreshToken)
        .bind(2, accountId)
        .step();
    return session;
}

IssuedSession AccountDatabase::signIn(const QString& email, double now) {
    std::lock_guard lock(m_mutex);
    Statement(m_db.get(), "INSERT OR IGNORE INTO users (id, email) VALUES (?, ?)")
        .bind(1, QUuid::createUuid().toString(QUuid::WithoutBraces))
        .bind(2, email)
        .step();
    Statement find(m_db.get(), "SELECT id FROM users WHERE email = ?");
    find.bind(1, email).step();
    return issue(find.text(0), now);
}

std::optional<IssuedSession> AccountDatabase::refresh(const QString& refreshToken, double now) {
    std::lock_guard lock(m_mutex);
    Statement spend(m_db.get(), "UPDATE refresh_tokens SET used = 1 WHERE token = ? AND used = 0 RETURNING user_id");
    if (!spend.bind(1, refreshToken).step())
        return std::nullopt;
    const QString accountId = spend.text(0);
    while (spend.step()) {
    }
    return issue(accountId, now);
}

std::optional<Account> AccountDatabase::accountForAccessToken(const QString& accessToken, double now) {
    std::lock_guard lock(m_mutex);
    Statement find(m_db.get(), "SELECT users.id, users.email FROM access_tokens JOIN users ON users.id = "
                               "access_tokens.user_id WHERE access_tokens.token = ? AND access_tokens.expires_at > ?");
    if (!find.bind(1, accessToken).bind(2, now).step())
        return std::nullopt;
    return Account{find.text(0), find.text(1)};
}

void AccountDatabase::deleteAccount(const QString& accountId) {
    std::lock_guard lock(m_mutex);
    Statement(m_db.get(), "DELETE FROM users WHERE id = ?").bind(1, accountId).step();
}

} // namespace parlanote::devcloud
