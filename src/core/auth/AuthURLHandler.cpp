/*
 * Turns a sign-in callback address into a StoredSession and reads its "state" item. The query is
 * split by hand into percent-decoded name/value pairs. Both tokens must pass
 * StoredSession::isBearerToken, and the expiry goes through sanitizedExpiry, which replaces any
 * unusable value with a one-hour default.
 */
#include "core/auth/AuthURLHandler.h"

#include <QHash>
#include <QRegularExpression>

namespace parlanote {

namespace {

// Items without "=" carry no value and are skipped; a repeated name keeps its last value.
QHash<QString, QString> queryValues(const QString& query) {
    QHash<QString, QString> values;
    for (const QString& item : query.split(u'&')) {
        const qsizetype equals = item.indexOf(u'=');
        if (equals < 0)
            continue;
        // Only the first "=" splits an item, so a value may itself contain "=".
        values.insert(QUrl::fromPercentEncoding(item.left(equals).toUtf8()),
                      QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8()));
    }
    return values;
}

double sanitizedExpiry(const std::optional<QString>& text, double now) {
    const double fallback = now + AuthURLHandler::defaultLifetimeSeconds;
    if (!text)
        return fallback;
    bool ok = false;
    const double value = text->toDouble(&ok);
    const bool wholeNumber = ok && !text->isEmpty() && !text->front().isSpace() && !text->back().isSpace();
    // Example with now 1000: a value of 5000 is kept. A value of 1000 (not after now) or 90000
    // (more than 86400 ahead) falls back to 4600. NaN fails the comparison and also falls back.
    if (!wholeNumber || !(now < value && value <= now + AuthURLHandler::maxLifetimeSeconds))
        return fallback;
    return value;
}

} // namespace

std::optional<StoredSession> AuthURLHandler::parseCallback(const QUrl& url, const QDateTime& now) {
    // Scheme, host and path must match exactly, and a query must be present.
    if (url.scheme() != u"parlanote-auth" || url.host() != u"auth" || url.path() != u"/callback" || !url.hasQuery())
        return std::nullopt;
    // The fully encoded query keeps "%26" and "%3D" intact, so they cannot split items before they
    // are decoded.
    const QHash<QString, QString> values = queryValues(url.query(QUrl::FullyEncoded));
    const QString accessToken = values.value(QStringLiteral("access_token"));
    const QString refreshToken = values.value(QStringLiteral("refresh_token"));
    if (!StoredSession::isBearerToken(accessToken) || !StoredSession::isBearerToken(refreshToken))
        return std::nullopt;
    // A present but empty expires_at is passed on; it fails the number check and gets the
    // fallback, just like a missing one.
    const auto expiresAt = values.contains(QStringLiteral("expires_at"))
                               ? std::optional(values.value(QStringLiteral("expires_at")))
                               : std::nullopt;
    return StoredSession{accessToken, refreshToken, sanitizedExpiry(expiresAt, now.toMSecsSinceEpoch() / 1000.0)};
}

std::optional<StoredSession> AuthURLHandler::parseCallback(const QString& text, const QDateTime& now) {
    // The prefix check is case-sensitive because it runs before QUrl normalises the scheme.
    if (!text.startsWith(QStringLiteral("parlanote-auth://")))
        return std::nullopt;
    return parseCallback(QUrl(text), now);
}

std::optional<QString> AuthURLHandler::state(const QString& text) {
    // The scheme is not checked here; the "state" item is read from any address.
    const QHash<QString, QString> values = queryValues(QUrl(text).query(QUrl::FullyEncoded));
    const auto found = values.constFind(QStringLiteral("state"));
    return found == values.cend() ? std::nullopt : std::optional(*found);
}

} // namespace parlanote
