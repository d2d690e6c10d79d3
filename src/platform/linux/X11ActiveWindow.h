#pragma once

#include "core/system/ActiveWindow.h"

namespace parlanote {

class X11Display;

// The window manager's active window (_NET_ACTIVE_WINDOW): its WM_CLASS instance and class, its process
// (_NET_WM_PID) and that process's executable. A few round trips to the X server, none to the window.
class X11ActiveWindow final : public ActiveWindow {
public:
    explicit X11ActiveWindow(X11Display& display);

    QCoro::Task<Identity> identify() override;
    Identity identifyNow();

private:
    X11Display& m_display;
};

} // namespace parlanote
