#pragma once

#include "core/paste/PasteKeys.h"

namespace parlanote {

// Synthesises keys in the focused application: the chord that pastes there, or the text itself.
class KeySynthesizer {
public:
    virtual ~KeySynthesizer() = default;
    // Whether key events can be delivered to other applications at all.
    virtual bool isAvailable() const = 0;
    // Sends Ctrl+V, Ctrl+Shift+V or Shift+Insert; false when the key events could not be made.
    virtual bool pasteChord(PasteKeys keys) = 0;
    // Types the text key by key, whatever the keyboard layout; false when it could not (or not all of it
    // in the time it may take).
    virtual bool typeText(const QString& text) = 0;
};

} // namespace parlanote
