#pragma once

#include "core/system/KeySynthesizer.h"

#include <QHash>
#include <QObject>
#include <chrono>

namespace parlanote {

class X11Display;

// The paste chord and typed text through the XTest extension. The chord's key codes come from the keysyms
// of the current layout (so V is found wherever the layout puts it); typed characters that the layout
// lacks are put on key codes nothing uses, for as long as the typing needs them. Modifiers the user still
// holds are released first (a held Alt would otherwise turn the chord into Ctrl+Alt+V).
class XTestKeySynthesizer final : public KeySynthesizer {
public:
    // Longer texts are not typed at all: they would take too long, and the clipboard has them.
    static constexpr int maxTypedCharacters = 2000;
    // Borrowed key codes get their old (empty) mapping back this long after the last key: the target reads
    // the mapping when it handles the keys, which may be a while after they were sent.
    static constexpr std::chrono::milliseconds borrowedKeysReturnAfter{1500};

    explicit XTestKeySynthesizer(X11Display& display);
    ~XTestKeySynthesizer() override;

    bool isAvailable() const override { return m_available; }
    bool pasteChord(PasteKeys keys) override;
    bool typeText(const QString& text) override;

private:
    void releaseHeldModifiers();
    void tap(unsigned char code, bool shifted);
    unsigned char borrowKeyCode(unsigned long keysym);
    void returnBorrowedKeyCodes();

    X11Display& m_display;
    bool m_available = false;
    QHash<unsigned long, unsigned char> m_borrowed; // keysym → the key code it was put on
    int m_returnGeneration = 0;
    QObject m_timers;
};

} // namespace parlanote
