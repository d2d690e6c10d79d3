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
    wl_display_roundtrip(m_display);
    wl_registry_destroy(registry);
    m_seat = globals.seat;
    m_manager = globals.manager;
    if (!m_seat || !m_manager)
        return;
    m_keyboard = wl_proxy_marshal_constructor(m_manager, 0, &zwp_virtual_keyboard_v1_interface, m_seat, nullptr);
    if (!uploadKeymap()) {
        wl_proxy_marshal(m_keyboard, destroyRequest);
        wl_proxy_destroy(m_keyboard);
        m_keyboard = nullptr;
    }
    wl_display_roundtrip(m_display);
}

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

// The whole US layout, handed over in a sealed memory file.
bool WaylandVirtualKeyboard::uploadKeymap() {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        return false;
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    m_keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_context_unref(context);
    if (!m_keymap)
        return false;
    m_controlMask = 1u << xkb_keymap_mod_get_index(m_keymap, XKB_MOD_NAME_CTRL);
    char* text = xkb_keymap_get_as_string(m_keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text)
        return false;
    const size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("parlanote-keymap", MFD_CLOEXEC);
    const bool written = fd >= 0 && write(fd, text, size) == ssize_t(size);
    free(text);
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

bool WaylandVirtualKeyboard::pasteChord() {
    if (!m_keyboard)
        return false;
    key(KEY_LEFTCTRL, true);
    modifiers(m_controlMask);
    key(KEY_V, true);
    key(KEY_V, false);
    key(KEY_LEFTCTRL, false);
    modifiers(0);
    // Back only once the compositor has them all.
    return wl_display_roundtrip(m_display) >= 0;
}

} // namespace parlanote
