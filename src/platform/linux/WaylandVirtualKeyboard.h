#pragma once

#include "core/system/KeySynthesizer.h"

#include <QByteArray>
#include <QList>

struct wl_display;
struct wl_proxy;
struct xkb_keymap;

namespace parlanote {

// The paste chord and typed text on wlroots desktops (sway, Hyprland and others) through a virtual keyboard of our own,
// on a Wayland connection of its own. It carries a complete US keymap, so that every toolkit reads its keys as it reads
// a real keyboard's (GTK ignores keyboards whose keymap holds only the keys they type). GNOME and KDE do not offer
// virtual keyboards to applications.
class WaylandVirtualKeyboard final : public KeySynthesizer {
public:
    // Connects to $WAYLAND_DISPLAY; isAvailable() tells whether the compositor gave us a keyboard.
    WaylandVirtualKeyboard();
    ~WaylandVirtualKeyboard() override;
    WaylandVirtualKeyboard(const WaylandVirtualKeyboard&) = delete;
    WaylandVirtualKeyboard& operator=(const WaylandVirtualKeyboard&) = delete;

    bool isAvailable() const override { return m_keyboard != nullptr; }
    bool pasteChord(PasteKeys keys) override;
    bool typeText(const QString& text) override;

    static constexpr int maxTypedCharacters = 2000;
    // An xkb keymap with one key per keysym, in order, from key code 9.
    static QByteArray typingKeymap(const QList<unsigned int>& keysyms);

private:
    bool uploadKeymap();
    bool sendKeymap(const QByteArray& text);
    void key(unsigned int evdevCode, bool pressed);
    void modifiers(unsigned int depressed);

    wl_display* m_display = nullptr;
    wl_proxy* m_seat = nullptr;
    wl_proxy* m_manager = nullptr;
    wl_proxy* m_keyboard = nullptr;
    xkb_keymap* m_keymap = nullptr;
    unsigned int m_controlMask = 0;
    unsigned int m_shiftMask = 0;
    bool m_typingKeymap = false;
};

} // namespace parlanote
