/*
 * Drives a virtual keyboard over a Wayland connection of its own. The constructor binds the first
 * wl_seat and the first virtual keyboard manager from the registry, creates a keyboard and uploads
 * the full US keymap. pasteChord() presses modifier and letter keys against that keymap.
 * typeText() swaps in a keymap from typingKeymap() with one key per distinct character and sets
 * m_typingKeymap, so the next chord uploads the US keymap again. Each public call ends with a
 * roundtrip, so it returns only after the compositor has processed its requests.
 */
#include "platform/linux/WaylandVirtualKeyboard.h"

#include <QElapsedTimer>
#include <cstring>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

// The virtual keyboard protocol (zwp_virtual_keyboard_v1, from wlroots' protocols), described here as
// wayland-scanner would: two interfaces, requests only.
extern "C" {
extern const wl_interface zwp_virtual_keyboard_v1_interface;
// These are the argument types shared by the request tables: the four null entries serve requests
// without object arguments, and entries 4 and 5 give create_virtual_keyboard its seat and its new
// keyboard.
static const wl_interface* virtualKeyboardTypes[] = {
    nullptr, nullptr, nullptr, nullptr, &wl_seat_interface, &zwp_virtual_keyboard_v1_interface,
};
static const wl_message managerRequests[] = {
    {"create_virtual_keyboard", "on", virtualKeyboardTypes + 4},
};
const wl_interface zwp_virtual_keyboard_manager_v1_interface = {
    "zwp_virtual_keyboard_manager_v1", 1, 1, managerRequests, 0, nullptr,
};
static const wl_message keyboardRequests[] = {
    {"keymap", "uhu", virtualKeyboardTypes},
    {"key", "uuu", virtualKeyboardTypes},
    {"modifiers", "uuuu", virtualKeyboardTypes},
    {"destroy", "", virtualKeyboardTypes},
};
// Version 1 with four requests, whose order must match the KeyboardRequest indices below.
const wl_interface zwp_virtual_keyboard_v1_interface = {
    "zwp_virtual_keyboard_v1", 1, 4, keyboardRequests, 0, nullptr,
};
}

namespace parlanote {

namespace {

enum KeyboardRequest : uint32_t { keymapRequest = 0, keyRequest = 1, modifiersRequest = 2, destroyRequest = 3 };
constexpr uint32_t keymapFormatXkbV1 = 1;

struct Globals {
    wl_proxy* seat = nullptr;
    wl_proxy* manager = nullptr;
};

// Binds only the first seat and the first manager announced, each at version 1; every other global
// is ignored.
void announced(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (!globals->seat && std::strcmp(interface, wl_seat_interface.name) == 0)
        globals->seat = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (!globals->manager && std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        globals->manager =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}

void removed(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener{announced, removed};

uint32_t nowMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return uint32_t(clock.elapsed()) + 1; // never 0: some toolkits take a time of 0 for "no event"
}

} // namespace

WaylandVirtualKeyboard::WaylandVirtualKeyboard() {
    m_display = wl_display_connect(nullptr);
    if (!m_display)
        return;
    Globals globals;
    wl_registry* registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    // The roundtrip makes the compositor announce its globals, so announced() has filled globals
    // by the time it returns; the registry is not needed after that.
    wl_display_roundtrip(m_display);
    wl_registry_destroy(registry);
    m_seat = globals.seat;
    m_manager = globals.manager;
    if (!m_seat || !m_manager)
        return;
    // Request 0 is create_virtual_keyboard; the code returned above if the seat or the manager was
    // missing, so both exist here.
    m_keyboard = wl_proxy_marshal_constructor(m_manager, 0, &zwp_virtual_keyboard_v1_interface, m_seat, nullptr);
    if (!uploadKeymap()) {
        wl_proxy_marshal(m_keyboard, destroyRequest);
        wl_proxy_destroy(m_keyboard);
        m_keyboard = nullptr;
    }
    // Flushes the creation and the keymap and waits until the compositor has them.
    wl_display_roundtrip(m_display);
}

// The keyboard is destroyed before the manager and seat it came from, and the connection is closed
// last because every proxy belongs to it.
WaylandVirtualKeyboard::~WaylandVirtualKeyboard() {
    if (m_keyboard) {
        wl_proxy_marshal(m_keyboard, destroyRequest);
        wl_proxy_destroy(m_keyboard);
    }
    if (m_manager)
        wl_proxy_destroy(m_manager);
    if (m_seat)
        wl_proxy_destroy(m_seat);
    if (m_keymap)
        xkb_keymap_unref(m_keymap);
    if (m_display)
        wl_display_disconnect(m_display);
}

// The whole US layout.
bool WaylandVirtualKeyboard::uploadKeymap() {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        return false;
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    m_keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_context_unref(context);
    if (!m_keymap)
        return false;
    // Each mask is the bit at the modifier's index in this keymap; for example, an index of 2
    // gives 4.
    m_controlMask = 1u << xkb_keymap_mod_get_index(m_keymap, XKB_MOD_NAME_CTRL);
    m_shiftMask = 1u << xkb_keymap_mod_get_index(m_keymap, XKB_MOD_NAME_SHIFT);
    char* text = xkb_keymap_get_as_string(m_keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text)
        return false;
    const bool sent = sendKeymap(QByteArray(text));
    free(text);
    // Cleared so that pasteChord uploads the US keymap again only after typeText has replaced it.
    m_typingKeymap = false;
    return sent;
}

// Handed over in a sealed memory file.
bool WaylandVirtualKeyboard::sendKeymap(const QByteArray& text) {
    // One byte more than the text, so the NUL that QByteArray keeps after its data is sent too.
    const size_t size = size_t(text.size()) + 1;
    const int fd = memfd_create("parlanote-keymap", MFD_CLOEXEC);
    const bool written = fd >= 0 && write(fd, text.constData(), size) == ssize_t(size);
    if (written)
        wl_proxy_marshal(m_keyboard, keymapRequest, keymapFormatXkbV1, fd, uint32_t(size));
    if (fd >= 0)
        close(fd);
    return written;
}

void WaylandVirtualKeyboard::key(unsigned int evdevCode, bool pressed) {
    wl_proxy_marshal(m_keyboard, keyRequest, nowMs(), evdevCode,
                     uint32_t(pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED));
}

void WaylandVirtualKeyboard::modifiers(unsigned int depressed) {
    wl_proxy_marshal(m_keyboard, modifiersRequest, depressed, 0u, 0u, 0u);
}

bool WaylandVirtualKeyboard::pasteChord(PasteKeys keys) {
    if (!m_keyboard || keys == PasteKeys::typeText)
        return false;
    // Typing left a keymap of its own characters.
    if (m_typingKeymap && !uploadKeymap())
        return false;
    // ctrlV holds Control alone, shiftInsert holds Shift alone, and any value other than these and
    // typeText holds both.
    const bool control = keys != PasteKeys::shiftInsert;
    const bool shift = keys != PasteKeys::ctrlV;
    const unsigned int mask = (control ? m_controlMask : 0) | (shift ? m_shiftMask : 0);
    if (control)
        key(KEY_LEFTCTRL, true);
    if (shift)
        key(KEY_LEFTSHIFT, true);
    // The held modifiers are announced with this keymap's masks before the key that needs them is
    // pressed.
    modifiers(mask);
    const unsigned int code = keys == PasteKeys::shiftInsert ? KEY_INSERT : KEY_V;
    key(code, true);
    key(code, false);
    if (shift)
        key(KEY_LEFTSHIFT, false);
    if (control)
        key(KEY_LEFTCTRL, false);
    modifiers(0);
    // Back only once the compositor has them all.
    return wl_display_roundtrip(m_display) >= 0;
}

// A keymap of just the text's characters, one key each, so that any character comes out whatever layout
// the compositor has; the US keymap comes back with the next chord.
bool WaylandVirtualKeyboard::typeText(const QString& text) {
    // Above 2000 characters nothing is typed and false is returned.
    if (!m_keyboard || text.size() > maxTypedCharacters)
        return false;
    QList<xkb_keysym_t> keysyms;
    QList<int> keys;
    for (const char32_t character : text.toUcs4()) {
        const xkb_keysym_t keysym = character == U'\n'   ? XKB_KEY_Return
                                    : character == U'\t' ? XKB_KEY_Tab
                                                         : xkb_utf32_to_keysym(character);
        if (keysym == XKB_KEY_NoSymbol)
            return false;
        // Repeated characters share a key: "aab" gives keysyms [a, b] and keys [0, 0, 1].
        qsizetype index = keysyms.indexOf(keysym);
        if (index < 0) {
            index = keysyms.size();
            keysyms.append(keysym);
        }
        keys.append(int(index));
    }
    // Key codes 9 to 255 carry them; evdev codes are 8 lower.
    if (keysyms.size() > 255 - 8 || !sendKeymap(typingKeymap(keysyms)))
        return false;
    m_typingKeymap = true;
    modifiers(0);
    for (const int index : std::as_const(keys)) {
        // Evdev code index+1 is xkb key code index+9, the <K index> key that typingKeymap made for
        // that keysym; each key is pressed and released at once, so "aab" sends 1, 1, 2.
        key(unsigned(index + 1), true);
        key(unsigned(index + 1), false);
    }
    return wl_display_roundtrip(m_display) >= 0;
}

QByteArray WaylandVirtualKeyboard::typingKeymap(const QList<unsigned int>& keysyms) {
    QByteArray codes;
    QByteArray symbols;
    for (qsizetype i = 0; i < keysyms.size(); ++i) {
        char name[64] = {};
        xkb_keysym_get_name(keysyms[i], name, sizeof name);
        // Key <Ki> gets key code i+9, so i=0 is 9, and 246, the highest index typeText allows, is
        // 255.
        codes += "<K" + QByteArray::number(i) + "> = " + QByteArray::number(i + 9) + ";\n";
        symbols += "key <K" + QByteArray::number(i) + "> {[ " + name + " ]};\n";
    }
    // Types and compatibility come from the stock "complete" sets; only the key codes and symbols
    // are built here.
    return "xkb_keymap {\nxkb_keycodes \"parlanote\" {\nminimum = 8;\nmaximum = 255;\n" + codes +
           "};\nxkb_types \"parlanote\" { include \"complete\" };\n"
           "xkb_compatibility \"parlanote\" { include \"complete\" };\n"
           "xkb_symbols \"parlanote\" {\n" +
           symbols + "};\n};\n";
}

} // namespace parlanote
