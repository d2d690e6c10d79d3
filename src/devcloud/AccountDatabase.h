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
    QString session; // the sign-in the access token belongs to
};

struct IssuedSession {
    QString accessToken;
    QString refreshToken;
    qint64 expiresIn; // seconds
    double expiresAt; // seconds since 1970
};

// Users and their sessions in SQLite. A sign-in starts a session; its access tokens expire and its refresh
// tokens are single-use and rotate on every refresh, until the session is signed out. Expired and spent
// tokens are deleted as new ones are issued. Safe to call from any thread (one connection behind a mutex).
class AccountDatabase {
public:
    // Signed in on this many devices at once at most; a new sign-in ends the least recently used.
    static constexpr int maxSessionsPerAccount = 10;

    // path is a file, or ":memory:". Throws std::runtime_error when the database cannot be opened.
    explicit AccountDatabase(const QString& path, qint64 accessTokenLifetimeSeconds = 3600);
    ~AccountDatabase();

    // Signs the user in, creating the account on first use.
    IssuedSession signIn(const QString& email, double now);
    // A fresh token pair for an unused refresh token, which is spent; nothing for a used or unknown one.
    std::optional<IssuedSession> refresh(const QString& refreshToken, double now);
    // The account behind a valid, unexpired access token.
    std::optional<Account> accountForAccessToken(const QString& accessToken, double now);
    // Ends a session: none of its tokens works any more.
    void signOut(const QString& session);
    // Removes the account and every session of it.
    void deleteAccount(const QString& accountId);
    // Tokens kept, access and refresh (tests).
    int tokenCount();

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
