#pragma once

#include <vector>

namespace parlanote {

// Turns captured blocks of any rate and channel count into 16 kHz mono float samples.
class AudioConverter {
public:
    static constexpr int outputRate = 16000;

    virtual ~AudioConverter() = default;
    // Appends the converted frames of one interleaved block to output; returns how many were added.
    // Throws std::runtime_error when the conversion fails.
    virtual int convert(const float* interleaved, int frames, std::vector<float>& output) = 0;
};

} // namespace parlanote
