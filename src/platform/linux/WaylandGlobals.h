#pragma once

#include <QStringList>

namespace parlanote {

// The interfaces the compositor of $WAYLAND_DISPLAY offers to clients ("zwp_virtual_keyboard_manager_v1",
// "zwlr_data_control_manager_v1", …), read once from its registry; empty when there is no compositor.
QStringList waylandGlobals();

} // namespace parlanote
