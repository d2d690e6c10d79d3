#pragma once

namespace parlanote::KeyCodes {

// The stored key encoding: virtual key codes of the US layout, whatever the user's layout. The platform
// maps them to its own keys (X11KeyTable); HotkeyDisplayFormatter names them.
constexpr int space = 49;
constexpr int escape = 53;

} // namespace parlanote::KeyCodes
