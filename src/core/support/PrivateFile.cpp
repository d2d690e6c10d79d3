#include "core/support/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parlanote::PrivateFile {

namespace {

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions ownerOnlyFolder = ownerOnly | QFileDevice::ExeOwner;

QString errorName(QFileDevice::FileError error) {
    switch (error) {
    case QFileDevice::ReadError:
        return QStringLiteral("ReadError");
    case QFileDevice::WriteError:
        return QStringLiteral("WriteError");
    case QFileDevice::ResourceError:
        return QStringLiteral("ResourceError");
    case QFileDevice::OpenError:
        return QStringLiteral("OpenError");
    case QFileDevice::RenameError:
        return QStringLiteral("RenameError");
    case QFileDevice::PermissionsError:
        return QStringLiteral("PermissionsError");
    default:
        return QStringLiteral("FileError");
    }
}

// True when nothing or a regular file is at the path; anything else (a link, a FIFO, a socket) is
// removed so that no write goes through it. A folder stays and fails the write.
bool clearNonRegular(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || S_ISREG(info.st_mode))
        return true;
    return !S_ISDIR(info.st_mode) && ::unlink(native.constData()) == 0;
}

} // namespace

std::optional<QString> makeDirectory(const QString& path) {
    if (!QDir().mkpath(path))
        return QStringLiteral("DirectoryCreationError");
    if (!QFile::setPermissions(path, ownerOnlyFolder))
        return QStringLiteral("PermissionsError");
    return std::nullopt;
}

std::optional<QString> write(const QString& path, const QByteArray& contents) {
    if (!clearNonRegular(path))
        return QStringLiteral("NotARegularFile");
    // The replacement file takes the mode of the file it replaces, so that file is made 0600 (or
    // created so) before any byte of the new contents is written.
    QFile existing(path);
    if (!existing.exists()) {
        if (!existing.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly) && !existing.exists())
            return errorName(existing.error());
        existing.close();
    }
    if (!QFile::setPermissions(path, ownerOnly))
        return QStringLiteral("PermissionsError");

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return errorName(file.error());
    if (file.write(contents) != contents.size()) {
        file.cancelWriting();
        return errorName(file.error() == QFileDevice::NoError ? QFileDevice::WriteError : file.error());
    }
    if (!file.commit())
        return errorName(file.error());
    if (!QFile::setPermissions(path, ownerOnly))
        return QStringLiteral("PermissionsError");
    return std::nullopt;
}

std::optional<QByteArray> read(const QString& path, qint64 maxBytes) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    QFile file;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxBytes ||
        !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return std::nullopt;
    }
    // Read at most one byte past the limit, in case the file grew since it was measured.
    QByteArray contents = file.read(maxBytes + 1);
    if (contents.size() > maxBytes)
        return std::nullopt;
    return contents;
}

} // namespace parlanote::PrivateFile
