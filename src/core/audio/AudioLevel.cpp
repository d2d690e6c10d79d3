/*
 * Smooths the HUD meter. ingest folds each RMS reading into the envelope, weighting new input 0.6
 * when rising and 0.15 when falling, and zeroes readings below 0.003 or not finite.
 * smoothedHeights blurs bar heights with a 1-2-1 kernel.
 */
#include "core/audio/AudioLevel.h"

#include <algorithm>
#include <cmath>

namespace parlanote {

void AudioLevelEnvelope::ingest(float rms) {
    constexpr float floor = 0.003f;
    constexpr float riseWeight = 0.6f;
    constexpr float riseKeep = 0.39999998f; // one float step below 0.4f
    constexpr float fallWeight = 0.15f;
    constexpr float fallKeep = 0.85f;
    const float x = (rms >= floor && std::isfinite(rms)) ? rms : 0.0f;
    if (value < x)
        value = riseWeight * x + riseKeep * value;
    else
        value = fallWeight * x + fallKeep * value;
}

QList<float> AudioLevel::smoothedHeights(const QList<float>& h) {
    const qsizetype n = h.size();
    if (n < 3)
        return h;
    QList<float> out(n);
    // An edge bar uses itself for its missing neighbour: [0,4,0] becomes [1,2,1].
    out[0] = 0.25f * h[0] + 0.5f * h[0] + 0.25f * h[1];
    for (qsizetype i = 1; i < n; ++i)
        out[i] = 0.25f * h[i - 1] + 0.5f * h[i] + 0.25f * h[std::min(i + 1, n - 1)];
    return out;
}

} // namespace parlanote
