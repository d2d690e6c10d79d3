#pragma once

#include <QList>

namespace parlanote {

// The smoothed input level behind the HUD's meter: quick to rise, slow to fall. 32-bit float arithmetic.
struct AudioLevelEnvelope {
    float value = 0;

    void ingest(float rms);
};

namespace AudioLevel {
// Softens the meter's bars: each bar is a quarter of each neighbour and half itself.
QList<float> smoothedHeights(const QList<float>& heights);
} // namespace AudioLevel

} // namespace parlanote
