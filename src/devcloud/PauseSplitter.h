#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace parlanote::devcloud {

// Where 16 kHz speech can be cut into pieces for separate decoders without cutting a word: the middle
// of the quietest quarter second near each even division, when that stretch is a real pause.
class PauseSplitter {
public:
    static constexpr std::size_t sampleRate = 16000;
    // Shorter audio is decoded in one piece: a piece needs context to be recognised well.
    static constexpr std::size_t shortestPiece = 4 * sampleRate;

    // Sample offsets, ascending, at most pieces - 1 of them; none when the audio is short or has no pauses
    // near the divisions.
    static std::vector<std::size_t> cuts(const std::vector<int16_t>& samples, int pieces);
};

} // namespace parlanote::devcloud
