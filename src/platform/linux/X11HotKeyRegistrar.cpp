#include "platform/linux/X11HotKeyRegistrar.h"

#include "platform/linux/X11Display.h"
#include "platform/linux/X11KeyTable.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace parlanote {

namespace {
constexpr int noDisplay = -1;
constexpr int unknownKey = -2;
} // namespace

X11HotKeyRegistrar::X11HotKeyRegistrar(X11Display& display)
    : m_display(display) {
    if (m_display.isOpen()) {
        Bool supported = False;
        XkbSetDetectableAutoRepeat(m_display.display(), True, &supported);
    }
}

X11HotKeyRegistrar::~X11HotKeyRegistrar() {
    unregisterHotKey();
    removeHandler();
}

int X11HotKeyRegistrar::installHandler(PressedHandler handler) {
    if (!m_display.isOpen())
        return noDisplay;
    m_handler = std::move(handler);
    if (m_eventHandler == 0) {
        m_eventHandler = m_display.addHandler([this](XEvent& event) {
            if (m_keycode == 0 || (event.type != KeyPress && event.type != KeyRelease) ||
                event.xkey.keycode != m_keycode)
                return;
            // The modifiers may already be up when the key is released.
            if (event.type == KeyRelease) {
                m_pressed = false;
                return;
            }
            const unsigned int relevant = event.xkey.state & ~(LockMask | numLockMask());
            if (relevant != m_mask)
                return;
            if (std::exchange(m_pressed, true))
                return;
            if (m_handler)
                m_handler(m_id);
        });
    }
    return 0;
}

void X11HotKeyRegistrar::removeHandler() {
    if (m_eventHandler != 0)
        m_display.removeHandler(std::exchange(m_eventHandler, 0));
    m_handler = nullptr;
}

unsigned int X11HotKeyRegistrar::numLockMask() const {
    Display* display = m_display.display();
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(display);
    unsigned int mask = 0;
    for (int modifier = 0; modifier < 8 && numLock != 0; ++modifier) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            if (map->modifiermap[modifier * map->max_keypermod + k] == numLock)
                mask = 1u << modifier;
        }
    }
    XFreeModifiermap(map);
    return mask;
}

void X11HotKeyRegistrar::grabOrUngrab(bool grab) {
    Display* display = m_display.display();
    const unsigned int numLock = numLockMask();
    for (const unsigned int locks : {0u, unsigned(LockMask), numLock, unsigned(LockMask) | numLock}) {
        if (grab)
            XGrabKey(display, int(m_keycode), m_mask | locks, m_display.rootWindow(), False, GrabModeAsync,
                     GrabModeAsync);
        else
            XUngrabKey(display, int(m_keycode), m_mask | locks, m_display.rootWindow());
    }
}

int X11HotKeyRegistrar::registerHotKey(quint32 keyCode, quint32 modifiers, HotKeyID id) {
    if (!m_display.isOpen())
        return noDisplay;
    const unsigned long keysym = X11KeyTable::keysymForKeyCode(int(keyCode));
    const KeyCode keycode = keysym ? XKeysymToKeycode(m_display.display(), keysym) : 0;
    if (keycode == 0)
        return unknownKey;
    m_keycode = keycode;
    m_mask = X11KeyTable::x11Mask(modifiers);
    m_id = id;
    m_pressed = false;
    const int error = m_display.trapErrors([this] { grabOrUngrab(true); });
    if (error != 0) {
        m_display.trapErrors([this] { grabOrUngrab(false); });
        m_keycode = 0;
    }
    return error;
}

int X11HotKeyRegistrar::unregisterHotKey() {
    if (!m_display.isOpen() || m_keycode == 0)
        return 0;
    const int error = m_display.trapErrors([this] { grabOrUngrab(false); });
    m_keycode = 0;
    return error;
}

} // namespace parlanote
