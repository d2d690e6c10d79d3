#pragma once

#include "core/system/KeySynthesizer.h"

namespace parlanote {

class X11Display;

// Ctrl+V through the XTest extension. The key codes come from the keysyms of the current layout (so V is
// found wherever the layout puts it), and modifiers the user still holds are released first (a held Alt
// would otherwise turn the chord into Ctrl+Alt+V).
class XTestKeySynthesizer final : public KeySynthesizer {
public:
    explicit XTestKeySynthesizer(X11Display& display);

    bool isAvailable() const override { return m_available; }
    bool pasteChord() override;

private:
    void releaseHeldModifiers();

    X11Display& m_display;
    bool m_available = false;
};

} // namespace parlanote
