#pragma once

class QWidget;

namespace parlanote::OverlayWindow {

// Makes a top-level widget a floating overlay: frameless, translucent, above every window and on every
// workspace, never taking the keyboard focus nor activating the application (also when clicked).
// Without clicks (the HUD) the pointer goes through it to the window below.
void configure(QWidget* window, bool acceptsClicks);

} // namespace parlanote::OverlayWindow
