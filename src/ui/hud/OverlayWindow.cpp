#include "ui/hud/OverlayWindow.h"

#include <QWidget>

namespace parlanote::OverlayWindow {

// Bypassing the window manager (as tooltips do) keeps the overlay out of focus handling and window
// lists and shows it on every workspace; the other flags say the same to whatever does manage it.
void configure(QWidget* window, bool acceptsClicks) {
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint;
    if (!acceptsClicks)
        flags |= Qt::WindowTransparentForInput;
    window->setWindowFlags(flags);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setFocusPolicy(Qt::NoFocus);
}

} // namespace parlanote::OverlayWindow
