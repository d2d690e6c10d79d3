#pragma once

#include "core/support/Error.h"

#include <QCoreApplication>

namespace parlanote {

// Why no token could be had.
class AuthError : public Error {
public:
    enum class Kind {
        refreshFailed,   // text(): "invalid URL", "invalid response", "server error <status>" or a type name
        missingToken,    // no session is stored
        signedOut,       // the session is gone, or was just removed because it cannot be renewed
        refreshRejected, // the auth server refused the refresh token (4xx)
    };

    static AuthError refreshFailed(QString text) { return AuthError(Kind::refreshFailed, std::move(text)); }
    static AuthError missingToken() { return AuthError(Kind::missingToken); }
    static AuthError signedOut() { return AuthError(Kind::signedOut); }
    static AuthError refreshRejected() { return AuthError(Kind::refreshRejected); }

    Kind kind() const { return m_kind; }
    const QString& text() const { return m_text; }
    QString typeName() const override { return QStringLiteral("AuthError"); }
    QString description() const override {
        switch (m_kind) {
        case Kind::refreshFailed:
            return QStringLiteral("Couldn't renew your session (%1).").arg(m_text);
        case Kind::missingToken:
            return QCoreApplication::translate("parlanote::AuthError", "You're not signed in.");
        case Kind::signedOut:
            return QCoreApplication::translate("parlanote::AuthError", "You've been signed out. Please sign in again.");
        case Kind::refreshRejected:
            return QCoreApplication::translate("parlanote::AuthError", "Your session has ended. Please sign in again.");
        }
        return {};
    }
    bool operator==(const AuthError& other) const { return m_kind == other.m_kind && m_text == other.m_text; }

private:
    explicit AuthError(Kind kind, QString text = {})
        : m_kind(kind)
        , m_text(std::move(text)) {}

    Kind m_kind;
    QString m_text;
};

} // namespace parlanote
