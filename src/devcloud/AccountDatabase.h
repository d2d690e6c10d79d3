#pragma once

#include <QString>
#include <memory>
#include <mutex>
#include <optional>

struct sqlite3;

namespace parlanote::devcloud {

struct Account {
    QString id; // UUID
    QString email;
};

struct IssuedSession {
    QString accessToken;
    QString refreshToken;
    qint64 expiresIn; // seconds
    double expiresAt; // seconds since 1970
};

// Users and their sessions in SQLite. Access tokens expire; refresh tokens are single-use and rotate on
// every refresh. Safe to call from any thread (one connection behind a mutex).
class AccountDatabase {
public:
    // path is a file, or ":memory:". Throws std::runtime_error when the database cannot be opened.
    explicit AccountDatabase(const QString& path, qint64 accessTokenLifetimeSeconds = 3600);
    ~AccountDatabase();

    // Signs the user in, creating the account on first use.
    IssuedSession signIn(const QString& email, double now);
    // A fresh token pair for an unused refresh token, which is spent; nothing for a used or unknown one.
    std::optional<IssuedSession> refresh(const QString& refreshToken, double now);
    // The account behind a valid, unexpired access token.
    std::optional<Account> accountForAccessToken(const QString& accessToken, double now);
    // Removes the account and every session of it.
    void deleteAccount(const QString& accountId);

private:
    IssuedSession issue(const QString& accountId, double now);
    void execute(const char* sql);

    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> m_db;
    std::mutex m_mutex;
    qint64 m_lifetime;
};

} // namespace parlanote::devcloud
