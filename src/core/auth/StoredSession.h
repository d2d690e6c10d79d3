#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace parlanote {

// The signed-in session: a bearer token, the token that renews it, and when the first one expires.
struct StoredSession {
    QString accessToken;
    QString refreshToken;
    double expiresAt = 0; // seconds since 1970-01-01 00:00 UTC

    bool operator==(const StoredSession&) const = default;

    // One object with exactly "accessToken", "refreshToken" and "expiresAt".
    QByteArray toJson() const;
    // Nothing when a key is missing, holds a value of the wrong type, or a token is not one.
    static std::optional<StoredSession> fromJson(const QByteArray& json);

    // RFC 6750's b64token: what a bearer token may hold. Anything else (a blank, a line break) could end
    // up in a request header.
    static bool isBearerToken(const QString& token);
};

} // namespace parlanote
