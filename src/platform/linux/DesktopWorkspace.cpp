#include "platform/linux/DesktopWorkspace.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>

namespace parlanote {

bool DesktopWorkspace::openURL(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

QString DesktopWorkspace::applicationIdentity(qint64 processId) {
    if (processId < 1)
        return {};
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(processId))).fileName();
}

} // namespace parlanote
