#pragma once

namespace parlanote {

// Decides block by block whether the user is speaking, with a debounce: the state flips only after
// `hysteresis` consecutive blocks on the other side of the threshold. Used on the capture thread.
struct SpeechActivityDetector {
    float threshold = 0.003f; // a block is loud when its RMS is strictly greater
    int hysteresis = 3;
    bool isSpeaking = false;
    int consecutiveAbove = 0;
    int consecutiveBelow = 0;

    // True exactly when isSpeaking changed with this block.
    bool process(float rms) {
        if (rms > threshold) {
            ++consecutiveAbove;
            consecutiveBelow = 0;
            if (!isSpeaking && consecutiveAbove >= hysteresis) {
                isSpeaking = true;
                return true;
            }
        } else {
            consecutiveAbove = 0;
            ++consecutiveBelow;
            if (isSpeaking && consecutiveBelow >= hysteresis) {
                isSpeaking = false;
                return true;
            }
        }
        return false;
    }
};

} // namespace parlanote
