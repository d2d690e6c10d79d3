// Whatever is found in the session file: loading it never crashes, and what it accepts is usable.
#include "core/auth/SessionKeychain.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    QFile file(folder.filePath(parlanote::SessionKeychain::fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    parlanote::SessionKeychain keychain(folder.path());
    if (const auto session = keychain.load()) {
        static const QRegularExpression bearer(QStringLiteral("^[A-Za-z0-9._~+/-]+=*$"));
        if (!bearer.match(session->accessToken).hasMatch() || !bearer.match(session->refreshToken).hasMatch())
            std::abort();
    }
    return 0;
}
