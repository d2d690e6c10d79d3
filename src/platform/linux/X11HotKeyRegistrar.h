#pragma once

#include "core/system/HotKeyRegistrar.h"

namespace parlanote {

class X11Display;

// Hot keys as X key grabs on the root window, one per lock-key variant (none, Caps Lock, Num Lock, both),
// so that the shortcut works whatever the lock keys say. A grabbed chord never reaches the focused
// application. A chord another client holds fails with the X error code (BadAccess, 10).
class X11HotKeyRegistrar final : public HotKeyRegistrar {
public:
    explicit X11HotKeyRegistrar(X11Display& display);
    ~X11HotKeyRegistrar() override;

    int installHandler(PressedHandler handler) override;
    void removeHandler() override;
    int registerHotKey(quint32 keyCode, quint32 modifiers, HotKeyID id) override;
    int unregisterHotKey() override;

private:
    unsigned int numLockMask() const;
    void grabOrUngrab(bool grab);

    X11Display& m_display;
    PressedHandler m_handler;
    int m_eventHandler = 0;
    unsigned int m_keycode = 0;
    unsigned int m_mask = 0;
    HotKeyID m_id{};
    bool m_pressed = false; // held keys repeat: one press until the release
};

} // namespace parlanote
