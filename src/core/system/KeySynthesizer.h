#pragma once

namespace parlanote {

// Synthesises the paste chord in the focused application.
class KeySynthesizer {
public:
    virtual ~KeySynthesizer() = default;
    // Whether key events can be delivered to other applications at all.
    virtual bool isAvailable() const = 0;
    // False when the key events could not be made.
    virtual bool pasteChord() = 0;
};

} // namespace parlanote
