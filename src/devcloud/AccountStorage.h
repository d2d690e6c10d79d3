#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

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

// The database did not answer (stopped, unreachable, refused): the request is answered 503 and may be
// tried again; nothing was changed.
class StorageUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Users and their sessions. A sign-in starts a session; its access tokens expire and its refresh tokens are
// single-use and rotate on every refresh, until the session is signed out. Expired and spent tokens are
// deleted as new ones are issued. Safe to call from any thread. Each call throws StorageUnavailable when
// the database cannot be reached.
class AccountStorage {
public:
    // Signed in on this many devices at once at most; a new sign-in ends the least recently used.
    static constexpr int maxSessionsPerAccount = 10;

    virtual ~AccountStorage() = default;

    // Signs the user in, creating the account on first use.
    virtual IssuedSession signIn(const QString& email, double now) = 0;
    // A fresh token pair for an unused refresh token, which is spent; nothing for a used or unknown one.
    // Of two refreshes with the same token at once (on two instances), exactly one gets the pair.
    virtual std::optional<IssuedSession> refresh(const QString& refreshToken, double now) = 0;
    // The account behind a valid, unexpired access token.
    virtual std::optional<Account> accountForAccessToken(const QString& accessToken, double now) = 0;
    // Ends a session: none of its tokens works any more.
    virtual void signOut(const QString& session) = 0;
    // Removes the account and every session of it.
    virtual void deleteAccount(const QString& accountId) = 0;
    // Tokens kept, access and refresh (tests).
    virtual int tokenCount() = 0;
    // Whether the database answers now.
    virtual bool reachable() = 0;

    // The storage a database names: a PostgreSQL connection string ("postgresql://…"), else an SQLite file
    // or ":memory:". Throws std::runtime_error when it cannot be opened or its schema not made.
    static std::unique_ptr<AccountStorage> open(const QString& database, qint64 accessTokenLifetimeSeconds);
    static bool isPostgres(const QString& database);
};

// A token of 256 random bits, URL-safe.
QString randomToken();

} // namespace parlanote::devcloud
