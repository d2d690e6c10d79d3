/*
 * Divides the samples into 10 ms frames, measures each frame's mean power, and takes the
 * 90th-percentile frame as the recording's loud level. For each even division it slides a 250 ms
 * window across the frames within reach of it and picks the window with the least energy. The
 * middle of that window becomes a cut only when its mean power is at most 3% of the loud level.
 */
#include "devcloud/PauseSplitter.h"

#include <algorithm>

namespace parlanote::devcloud {

namespace {

constexpr std::size_t frameSamples = 160; // 10 ms
constexpr std::size_t pauseFrames = 25;   // 250 ms
// A pause is at least 15 dB below the loud frames of the same recording.
constexpr double pauseBelowLoud = 0.03;

std::vector<double> frameEnergies(const std::vector<int16_t>& samples) {
    // Trailing samples that do not fill a whole frame are left out.
    std::vector<double> energies(samples.size() / frameSamples);
    for (std::size_t frame = 0; frame < energies.size(); ++frame) {
        double sum = 0;
        for (std::size_t i = frame * frameSamples; i < (frame + 1) * frameSamples; ++i)
            sum += double(samples[i]) * double(samples[i]);
        energies[frame] = sum / frameSamples;
    }
    return energies;
}

double loudLevel(std::vector<double> energies) {
    // With 1000 frames this is the element at index 900 after partial sorting. The vector is a
    // copy, so the caller's order stays.
    const auto at = energies.begin() + std::ptrdiff_t(energies.size() * 9 / 10);
    std::nth_element(energies.begin(), at, energies.end());
    return *at;
}

} // namespace

std::vector<std::size_t> PauseSplitter::cuts(const std::vector<int16_t>& samples, int pieces) {
    if (pieces < 2 || samples.size() < std::size_t(pieces) * shortestPiece)
        return {};
    const std::vector<double> energies = frameEnergies(samples);
    const double pauseLevel = loudLevel(energies) * pauseBelowLoud;
    // Running sums make each window's energy one subtraction.
    std::vector<double> running(energies.size() + 1, 0.0);
    for (std::size_t i = 0; i < energies.size(); ++i)
        running[i + 1] = running[i] + energies[i];

    std::vector<std::size_t> found;
    const std::size_t frames = energies.size();
    // For 4 s in 2 pieces there are 400 frames and reach is 66. The window starts then run from
    // 134 up to 241, so the last window ends at frame 266.
    const std::size_t reach = frames / (3 * std::size_t(pieces)); // search windows never overlap
    for (int piece = 1; piece < pieces; ++piece) {
        const std::size_t target = frames * std::size_t(piece) / std::size_t(pieces);
        std::size_t best = target - reach;
        for (std::size_t start = target - reach; start + pauseFrames <= std::min(frames, target + reach); ++start) {
            if (running[start + pauseFrames] - running[start] < running[best + pauseFrames] - running[best])
                best = start;
        }
        const double mean = (running[best + pauseFrames] - running[best]) / pauseFrames;
        if (mean <= pauseLevel)
            found.push_back((best + pauseFrames / 2) * frameSamples);
    }
    return found;
}

} // namespace parlanote::devcloud
