#pragma once

#include "core/support/Workspace.h"

namespace parlanote {

// Workspace services of the desktop session: URLs open through the XDG handlers (xdg-open).
class DesktopWorkspace final : public Workspace {
public:
    bool openURL(const QUrl& url) override;
    QString applicationIdentity(qint64 processId) override;
};

} // namespace parlanote
