#pragma once

#include "core/auth/StoredSession.h"

#include <QDateTime>
#include <QUrl>
#include <optional>

namespace parlanote {

// Reads the session that the web sign-in page hands back as
// "parlanote-auth://auth/callback?access_token=…&refresh_token=…&expires_at=…".
class AuthURLHandler {
public:
    static constexpr double defaultLifetimeSeconds = 3600;
    static constexpr double maxLifetimeSeconds = 86400;

    // Nothing when the URL is not a valid callback. An expiry that is missing, not a number, in the past
    // or more than a day ahead of now becomes now plus one hour.
    static std::optional<StoredSession> parseCallback(const QUrl& url,
                                                      const QDateTime& now = QDateTime::currentDateTimeUtc());
    // As handed over by the desktop: the scheme must be written exactly so, as URL parsing lower-cases it.
    static std::optional<StoredSession> parseCallback(const QString& text,
                                                      const QDateTime& now = QDateTime::currentDateTimeUtc());
    // The "state" item the page handed back, if any.
    static std::optional<QString> state(const QString& text);
};

} // namespace parlanote
