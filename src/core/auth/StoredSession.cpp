/*
 * Converts the session to and from a compact JSON object, and on the way in checks both tokens
 * against the bearer-token character set.
 */
#include "core/auth/StoredSession.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace parlanote {

QByteArray StoredSession::toJson() const {
    const QJsonObject object{
        {QStringLiteral("accessToken"), accessToken},
        {QStringLiteral("refreshToken"), refreshToken},
        {QStringLiteral("expiresAt"), expiresAt},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<StoredSession> StoredSession::fromJson(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue access = object.value(QStringLiteral("accessToken"));
    const QJsonValue refresh = object.value(QStringLiteral("refreshToken"));
    const QJsonValue expires = object.value(QStringLiteral("expiresAt"));
    // Any wrong type or bad token rejects the whole document; e.g. an expiresAt stored as a string
    // gives nothing, not a session expiring at 0. Keys other than these three are ignored.
    if (!access.isString() || !refresh.isString() || !expires.isDouble() || !isBearerToken(access.toString()) ||
        !isBearerToken(refresh.toString()))
        return std::nullopt;
    return StoredSession{access.toString(), refresh.toString(), expires.toDouble()};
}

bool StoredSession::isBearerToken(const QString& token) {
    // Anchored at both ends: one or more letters, digits or -._~+/ characters, then only trailing
    // '='. "abc==" passes; "a=b" and "a b" do not.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9\\-._~+/]+=*$"));
    return pattern.match(token).hasMatch();
}

} // namespace parlanote
