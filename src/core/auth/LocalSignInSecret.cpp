/*
 * Adds the local cloud's sign-in secret to a sign-in page address. This happens only for plain
 * http pages on this computer whose secret file for the page's port can be read.
 */
#include "core/auth/LocalSignInSecret.h"

#include "core/auth/SignInURLBuilder.h"
#include "core/support/PrivateFile.h"

#include <QHostAddress>

namespace parlanote {

QUrl LocalSignInSecret::carriedBy(const QUrl& page) {
    // Accepts "localhost" by name or any loopback IP address.
    const bool thisComputer =
        page.scheme() == u"http" && (page.host() == u"localhost" || QHostAddress(page.host()).isLoopback());
    if (!thisComputer)
        return page;
    // A page without an explicit port uses 80, and the secret read is capped at 256 bytes.
    const std::optional<QByteArray> secret = PrivateFile::read(path(page.port(80)), 256);
    if (!secret || secret->trimmed().isEmpty())
        return page;
    // If the item cannot be appended, the page is returned unchanged.
    return SignInURLBuilder::appendingItem(QStringLiteral("secret"), QString::fromUtf8(secret->trimmed()), page)
        .value_or(page);
}

} // namespace parlanote
