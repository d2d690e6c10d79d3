#include "platform/linux/XdgAppPaths.h"

#include "core/support/Logger.h"

#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace parlanote {

namespace {

bool isOwnedDirectory(const QByteArray& path, struct stat& info) {
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

} // namespace

QString XdgAppPaths::applicationDataDirectory() const {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Parlanote");
}

QString XdgAppPaths::recordingsDirectory() const {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat info {};
    QString path;
    if (!runtime.isEmpty() && isOwnedDirectory(QFile::encodeName(runtime), info))
        path = runtime + QStringLiteral("/parlanote");
    else
        path = QDir::tempPath() + QStringLiteral("/parlanote-%1").arg(::getuid());
    return ensurePrivateDirectory(path) ? path : QString();
}

bool XdgAppPaths::ensurePrivateDirectory(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) == 0)
        return true;
    const int mkdirError = errno;
    struct stat info {};
    // Someone else's folder, or a symbolic link planted in a shared location, is never used.
    if (mkdirError != EEXIST || !isOwnedDirectory(native, info)) {
        Logger(LogCategory::App)
            .error(QStringLiteral("private_dir_failed reason=%1")
                       .arg(QString::fromLatin1(std::strerror(mkdirError == EEXIST ? EPERM : mkdirError))));
        return false;
    }
    if ((info.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        Logger(LogCategory::App).error(QStringLiteral("private_dir_failed reason=chmod"));
        return false;
    }
    return true;
}

} // namespace parlanote
