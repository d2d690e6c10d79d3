#pragma once

#include <QStandardPaths>
#include <QString>
#include <QUrl>
#include <optional>

namespace parlanote {

// The local cloud signs in only its owner: while it runs it keeps a secret in a file of the user's own
// ($XDG_RUNTIME_DIR/parlanote-devcloud/signin-<port>), and its sign-in page wants it back. Parlanote, run
// by the same user, reads it and carries it in the page's address. Never sent anywhere but this computer.
class LocalSignInSecret {
public:
    // Inline: the local cloud writes where this reads.
    static QString path(int port) {
        return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
               QStringLiteral("/parlanote-devcloud/signin-%1").arg(port);
    }
    // The page with "secret" added when it is the local cloud's on this computer and its secret can be
    // read; otherwise the page as it was.
    static QUrl carriedBy(const QUrl& page);
};

} // namespace parlanote
