// The sign-in callback as the desktop hands it over: any text. A session it accepts must carry tokens that
// are safe to put in a header.
#include "core/auth/AuthURLHandler.h"

#include <QRegularExpression>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
    static const QRegularExpression bearer(QStringLiteral("^[A-Za-z0-9._~+/-]+=*$"));
    if (const auto session = parlanote::AuthURLHandler::parseCallback(text, now)) {
        if (!bearer.match(session->accessToken).hasMatch() || !bearer.match(session->refreshToken).hasMatch())
            std::abort();
        const double seconds = double(now.toSecsSinceEpoch());
        if (session->expiresAt <= seconds || session->expiresAt > seconds + 86400)
            std::abort();
    }
    return 0;
}
