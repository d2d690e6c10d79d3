#pragma once

#include <QList>
#include <array>

namespace parlanote {

// What the recording HUD's pill shows.
enum class RecordingHUDMode { silent, speaking, processing, error, saved };

// The pill's eleven bars: their heights in points for each mode and moment, and their opacity.
namespace HUDBars {

inline constexpr int count = 11;
inline constexpr int centre = 5;
inline constexpr double amplitude = 18;
inline constexpr double floor = 2;
inline constexpr double processingPeriod = 0.85;   // seconds for the wave to run outwards
inline constexpr float levelFloor = 0.003f;        // at or below: a flat bar
inline constexpr float fullLevel = 0.06103515625f; // at or above: a full bar
inline constexpr float quietLevel = 0.006103515625f;

// Recent microphone levels, newest first.
using Levels = std::array<float, 6>;

// Heights for a mode at t seconds (silent and speaking without levels: flat).
QList<double> computeHeights(RecordingHUDMode mode, double t);
// Live heights while speaking: the newest level in the centre, older ones outwards, softened.
QList<double> speakingHeights(const Levels& levels);
double barOpacity(RecordingHUDMode mode, int index, const Levels& levels);

} // namespace HUDBars

} // namespace parlanote
