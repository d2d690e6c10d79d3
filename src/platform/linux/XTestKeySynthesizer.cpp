#include "platform/linux/XTestKeySynthesizer.h"

#include "platform/linux/X11Display.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace parlanote {

XTestKeySynthesizer::XTestKeySynthesizer(X11Display& display)
    : m_display(display) {
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    m_available = m_display.isOpen() && XTestQueryExtension(m_display.display(), &event, &error, &major, &minor);
}

void XTestKeySynthesizer::releaseHeldModifiers() {
    Display* display = m_display.display();
    char keys[32] = {};
    XQueryKeymap(display, keys);
    for (const KeySym modifier : {XK_Alt_L, XK_Alt_R, XK_Super_L, XK_Super_R, XK_Shift_L, XK_Shift_R, XK_Meta_L,
                                  XK_Meta_R, XK_Control_R, XK_ISO_Level3_Shift}) {
        const KeyCode code = XKeysymToKeycode(display, modifier);
        if (code != 0 && (keys[code / 8] & (1 << (code % 8))))
            XTestFakeKeyEvent(display, code, False, CurrentTime);
    }
}

bool XTestKeySynthesizer::pasteChord() {
    if (!m_available)
        return false;
    Display* display = m_display.display();
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode v = XKeysymToKeycode(display, XK_v);
    if (control == 0 || v == 0)
        return false;
    releaseHeldModifiers();
    XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, v, True, CurrentTime);
    XTestFakeKeyEvent(display, v, False, CurrentTime);
    XTestFakeKeyEvent(display, control, False, CurrentTime);
    XFlush(display);
    return true;
}

} // namespace parlanote
