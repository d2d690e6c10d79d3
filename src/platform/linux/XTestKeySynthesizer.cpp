#include "platform/linux/XTestKeySynthesizer.h"

#include "platform/linux/X11Display.h"
#include "platform/linux/X11KeyTable.h"

#include <QTimer>
#include <X11/XKBlib.h>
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

XTestKeySynthesizer::~XTestKeySynthesizer() {
    returnBorrowedKeyCodes();
}

void XTestKeySynthesizer::releaseHeldModifiers() {
    Display* display = m_display.display();
    char keys[32] = {};
    XQueryKeymap(display, keys);
    for (const KeySym modifier : {XK_Alt_L, XK_Alt_R, XK_Super_L, XK_Super_R, XK_Shift_L, XK_Shift_R, XK_Meta_L,
                                  XK_Meta_R, XK_Control_L, XK_Control_R, XK_ISO_Level3_Shift}) {
        const KeyCode code = XKeysymToKeycode(display, modifier);
        if (code != 0 && (keys[code / 8] & (1 << (code % 8))))
            XTestFakeKeyEvent(display, code, False, CurrentTime);
    }
}

bool XTestKeySynthesizer::pasteChord(PasteKeys keys) {
    if (!m_available || keys == PasteKeys::typeText)
        return false;
    Display* display = m_display.display();
    const bool control = keys != PasteKeys::shiftInsert;
    const bool shift = keys != PasteKeys::ctrlV;
    const KeyCode controlCode = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode key = XKeysymToKeycode(display, keys == PasteKeys::shiftInsert ? XK_Insert : XK_v);
    if ((control && controlCode == 0) || (shift && shiftCode == 0) || key == 0)
        return false;
    releaseHeldModifiers();
    if (control)
        XTestFakeKeyEvent(display, controlCode, True, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
    if (control)
        XTestFakeKeyEvent(display, controlCode, False, CurrentTime);
    XFlush(display);
    return true;
}

void XTestKeySynthesizer::tap(unsigned char code, bool shifted) {
    Display* display = m_display.display();
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    if (shifted)
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
}

// A key code without any keysym, now carrying this one; 0 when none is left.
unsigned char XTestKeySynthesizer::borrowKeyCode(unsigned long keysym) {
    if (const auto found = m_borrowed.constFind(keysym); found != m_borrowed.cend())
        return *found;
    Display* display = m_display.display();
    int lowest = 0;
    int highest = 0;
    XDisplayKeycodes(display, &lowest, &highest);
    int perCode = 0;
    KeySym* mapping = XGetKeyboardMapping(display, KeyCode(lowest), highest - lowest + 1, &perCode);
    if (!mapping)
        return 0;
    unsigned char chosen = 0;
    // From the top: the low codes are the real keys', and a keyboard plugged in meanwhile uses those.
    for (int code = highest; code >= lowest && chosen == 0; --code) {
        const KeySym* syms = mapping + (code - lowest) * perCode;
        const bool unused = std::all_of(syms, syms + perCode, [](KeySym sym) { return sym == NoSymbol; });
        if (unused && !m_borrowed.values().contains(code))
            chosen = code;
    }
    XFree(mapping);
    if (chosen == 0)
        return 0;
    KeySym both[2] = {keysym, keysym};
    XChangeKeyboardMapping(display, chosen, 2, both, 1);
    m_borrowed.insert(keysym, chosen);
    return chosen;
}

void XTestKeySynthesizer::returnBorrowedKeyCodes() {
    if (m_borrowed.isEmpty() || !m_display.isOpen())
        return;
    Display* display = m_display.display();
    for (const unsigned char code : std::as_const(m_borrowed)) {
        KeySym none[1] = {NoSymbol};
        XChangeKeyboardMapping(display, code, 1, none, 1);
    }
    m_borrowed.clear();
    XFlush(display);
}

// Each character through the key that makes it in the current layout (with Shift where it is on the second
// level), else through a borrowed key code: the text comes out the same whatever the layout.
bool XTestKeySynthesizer::typeText(const QString& text) {
    if (!m_available || text.size() > maxTypedCharacters)
        return false;
    Display* display = m_display.display();
    releaseHeldModifiers();
    ++m_returnGeneration;
    struct Stroke {
        unsigned char code;
        bool shifted;
    };
    QList<Stroke> strokes;
    for (const char32_t character : text.toUcs4()) {
        const KeySym keysym = X11KeyTable::keysymForCharacter(character);
        KeyCode code = XKeysymToKeycode(display, keysym);
        bool shifted = false;
        if (code != 0 && XkbKeycodeToKeysym(display, code, 0, 0) != keysym) {
            shifted = XkbKeycodeToKeysym(display, code, 0, 1) == keysym;
            if (!shifted)
                code = 0; // on a level Shift does not reach (AltGr): borrowed instead
        }
        if (code == 0)
            code = borrowKeyCode(keysym);
        if (code == 0)
            return false;
        strokes.append({code, shifted});
    }
    // The new mappings reach the server before the first key that uses them.
    XSync(display, False);
    for (const Stroke& stroke : strokes)
        tap(stroke.code, stroke.shifted);
    XFlush(display);
    QTimer::singleShot(borrowedKeysReturnAfter, &m_timers, [this, generation = m_returnGeneration] {
        if (generation == m_returnGeneration)
            returnBorrowedKeyCodes();
    });
    return true;
}

} // namespace parlanote
