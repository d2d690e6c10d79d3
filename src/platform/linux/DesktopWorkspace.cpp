#include "platform/linux/DesktopWorkspace.h"

#include <QDesktopServices>

namespace parlanote {

bool DesktopWorkspace::openURL(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

} // namespace parlanote
