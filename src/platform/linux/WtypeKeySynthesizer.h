#pragma once

#include "core/system/KeySynthesizer.h"

#include <QStringList>

namespace parlanote {

// Ctrl+V on a Wayland session through wtype, which types with a virtual keyboard of its own: offered by
// wlroots compositors (sway, Hyprland and others), not by GNOME or KDE.
class WtypeKeySynthesizer final : public KeySynthesizer {
public:
    // Whether wtype is installed and the compositor offers virtual keyboards (in compositorGlobals).
    static bool canWork(const QStringList& compositorGlobals);

    explicit WtypeKeySynthesizer(bool available)
        : m_available(available) {}

    bool isAvailable() const override { return m_available; }
    bool pasteChord() override;

private:
    bool m_available;
};

} // namespace parlanote
