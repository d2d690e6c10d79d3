#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

namespace parlanote {

// A key event seen anywhere on the desktop, with the platform's event modifier flags (Shift 0x20000,
// Control 0x40000, Option 0x80000, Command 0x100000) and a virtual key code (-1 when unknown).
struct KeyEvent {
    enum class Type { keyDown, keyUp, flagsChanged };
    Type type;
    quint64 modifierFlags;
    int keyCode;
};

// Global monitors: observe key events of every application without consuming them. Handlers run on the
// main thread.
class KeyEventMonitor {
public:
    enum Mask : quint64 { keyDownMask = 1 << 10, keyUpMask = 1 << 11, flagsChangedMask = 1 << 12 };

    virtual ~KeyEventMonitor() = default;
    // A token for remove(), or nothing when monitoring is impossible.
    virtual std::optional<int> install(quint64 mask, std::function<void(const KeyEvent&)> handler) = 0;
    virtual void remove(int token) = 0;
};

} // namespace parlanote
