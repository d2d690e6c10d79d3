#pragma once

namespace parlanote {

// Synthesises the paste chord in the focused application.
class KeySynthesizer {
public:
    virtual ~KeySynthesizer() = default;
    // False when the key events could not be made.
    virtual bool pasteChord() = 0;
};

} // namespace parlanote
