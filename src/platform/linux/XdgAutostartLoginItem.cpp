#include "platform/linux/XdgAutostartLoginItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <stdexcept>

namespace parlanote {

namespace {

QString userEntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/parlanote.desktop");
}

// Exec arguments are quoted the way desktop entries require.
QString quoted(const QString& path) {
    QString escaped = path;
    escaped.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'"', QStringLiteral("\\\""))
        .replace(u'$', QStringLiteral("\\$"))
        .replace(u'`', QStringLiteral("\\`"));
    return u'"' + escaped + u'"';
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem()
    : XdgAutostartLoginItem(userEntryPath(), QCoreApplication::applicationFilePath()) {}

XdgAutostartLoginItem::XdgAutostartLoginItem(QString entryPath, QString executable)
    : m_entryPath(std::move(entryPath))
    , m_executable(std::move(executable)) {}

bool XdgAutostartLoginItem::isInstalled(const QString& executable) {
    for (QDir folder = QFileInfo(executable).absoluteDir();;) {
        if (folder.exists(QStringLiteral("CMakeCache.txt")))
            return false;
        if (!folder.cdUp())
            return true;
    }
}

void XdgAutostartLoginItem::registerApplication() {
    if (!QDir().mkpath(QFileInfo(m_entryPath).path()))
        throw std::runtime_error("The autostart folder could not be created.");
    QSaveFile entry(m_entryPath);
    if (!entry.open(QIODevice::WriteOnly))
        throw std::runtime_error(entry.errorString().toStdString());
    entry.write(QStringLiteral("[Desktop Entry]\n"
                               "Type=Application\n"
                               "Name=Parlanote\n"
                               "Comment=Dictation at the cursor of any application\n"
                               "Exec=%1\n"
                               "Terminal=false\n"
                               "X-GNOME-Autostart-enabled=true\n")
                    .arg(quoted(m_executable))
                    .toUtf8());
    // Whatever the umask: nobody else may change what runs at the next login.
    entry.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (!entry.commit())
        throw std::runtime_error(entry.errorString().toStdString());
}

void XdgAutostartLoginItem::unregisterApplication() {
    QFile entry(m_entryPath);
    if (entry.exists() && !entry.remove())
        throw std::runtime_error(entry.errorString().toStdString());
}

bool XdgAutostartLoginItem::isEnabled() {
    QFile entry(m_entryPath);
    if (!entry.open(QIODevice::ReadOnly))
        return false;
    const QByteArray contents = entry.readAll();
    return !contents.contains("\nHidden=true") && !contents.contains("X-GNOME-Autostart-enabled=false");
}

} // namespace parlanote
