#include "platform/linux/DesktopWorkspace.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>

namespace parlanote {

bool DesktopWorkspace::openURL(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

} // namespace parlanote
