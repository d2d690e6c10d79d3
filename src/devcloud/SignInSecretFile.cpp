/*
 * Writes the secret to a freshly created file in a private folder when constructed, and removes
 * that file on destruction only if the whole secret was written.
 */
#include "devcloud/SignInSecretFile.h"

#include "core/auth/LocalSignInSecret.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parlanote::devcloud {

SignInSecretFile::SignInSecretFile(int port, const QString& secret)
    : m_path(LocalSignInSecret::path(port)) {
    const QByteArray folder = QFileInfo(m_path).path().toLocal8Bit();
    ::mkdir(folder.constData(), 0700);
    // lstat does not follow a symbolic link, so a link standing where the folder should be fails
    // the directory check.
    struct stat info {};
    // A folder someone else made, or opened to others, is not where a secret goes.
    if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0)
        return;
    // An old file is removed first, so O_EXCL creates a new file with mode 0600 instead of reusing
    // one.
    QFile::remove(m_path);
    const int fd = ::open(m_path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray bytes = secret.toUtf8();
    m_written = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    ::close(fd);
}

SignInSecretFile::~SignInSecretFile() {
    if (m_written)
        QFile::remove(m_path);
}

} // namespace parlanote::devcloud
