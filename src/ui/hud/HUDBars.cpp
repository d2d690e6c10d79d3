/*
 * Pure functions for the HUD pill's eleven bar heights and opacities. computeHeights animates the
 * processing, error and saved modes from a time t, and speakingHeights maps recent microphone
 * levels to bars. Every height lies between floor and floor + amplitude, 2 to 20 points.
 */
#include "ui/hud/HUDBars.h"

#include "core/audio/AudioLevel.h"

#include <algorithm>
#include <cmath>

namespace parlanote::HUDBars {

namespace {

double smoothstep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    // Clamped first, so values before 0 give 0 and values past 1 give 1.
    return x * x * (3 - 2 * x);
}

double frac(double x) {
    return x - std::floor(x);
}

double processingHeight(int i, double t) {
    const double p = frac(t / processingPeriod);
    // Within each period the peak moves 6 bars outward from the centre. At p = 0.5 it sits 3 bars
    // out, at bars 2 and 8, with height 0.85·18 + 2 = 17.3.
    const double d = std::abs(i - centre) - 6 * p;
    return std::exp(-d * d / 1.62) * 0.85 * amplitude + floor;
}

// Two pulses at 0.06 and 0.3 s, each bar with fixed pseudo-random strengths.
double errorHeight(int i, double t) {
    const double a = std::exp(-4 * std::pow((t - 0.06) / 0.07, 2));
    // Each pulse is a Gaussian about 0.07 s wide, and a bar takes the larger of the two.
    const double b = std::exp(-4 * std::pow((t - 0.3) / 0.07, 2));
    const double r1 = frac(std::sin(45.233 * i + 11) * 21817.31) * 0.6 + 0.4;
    const double r2 = frac(std::sin(45.233 * i + 91) * 21817.31) * 0.6 + 0.4;
    return std::min(std::max(a * r1, b * r2), 1.0) * amplitude + floor;
}

// A bell that rises for 0.45 s and falls for 0.7 s.
double savedHeight(int i, double t) {
    // Example: at t = 0.45 s, e = 1 before the 0.62 scale, so the centre bar is (0.62 + 0.18)·18 +
    // 2 = 16.4. After t = 1.15 s, e = 0 and every bar rests at 0.18·18 + 2 = 5.24.
    double e = t < 0.45 ? smoothstep(t / 0.45) : 1 - smoothstep((t - 0.45) / 0.7);
    e *= 0.62;
    return (e * std::exp(-std::pow(i - centre, 2) / 11.52) + 0.18) * amplitude + floor;
}

} // namespace

QList<double> computeHeights(RecordingHUDMode mode, double t) {
    QList<double> heights;
    for (int i = 0; i < count; ++i) {
        switch (mode) {
        case RecordingHUDMode::silent:
        // Flat here. Live speaking heights come from speakingHeights instead.
        case RecordingHUDMode::speaking:
            heights << floor;
            break;
        case RecordingHUDMode::processing:
            heights << processingHeight(i, t);
            break;
        case RecordingHUDMode::error:
            heights << errorHeight(i, t);
            break;
        case RecordingHUDMode::saved:
            heights << savedHeight(i, t);
            break;
        }
    }
    return heights;
}

QList<double> speakingHeights(const Levels& levels) {
    QList<float> raw;
    // k runs from −5 to 5, and bar k takes levels[|k|]. The newest level sits in the centre and
    // the row is mirror-symmetric.
    for (int k = -centre; k <= centre; ++k) {
        const float level = levels[std::size_t(std::abs(k))];
        // NaN, infinity and levels at or below levelFloor give a flat bar. A level of fullLevel/4
        // gives √0.25·18 + 2 = 11.
        const bool audible = std::isfinite(level) && level > levelFloor;
        raw << float(audible ? std::sqrt(std::min(level, fullLevel) / fullLevel) * amplitude + floor : floor);
    }
    QList<double> heights;
    for (const float height : AudioLevel::smoothedHeights(raw))
        heights << double(height);
    return heights;
}

double barOpacity(RecordingHUDMode mode, int index, const Levels& levels) {
    if (mode == RecordingHUDMode::silent)
        return 0.35;
    // index must lie in [0, count) to stay within the six levels. A speaking bar whose level is
    // under quietLevel is dimmed.
    if (mode == RecordingHUDMode::speaking && levels[std::size_t(std::abs(index - centre))] < quietLevel)
        return 0.45;
    return 1.0;
}

} // namespace parlanote::HUDBars
