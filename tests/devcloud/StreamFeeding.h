#pragma once

#include "core/cloud/StreamingTranscriptionService.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace parlanote::test {

// What the recorder hands over: float samples, from 16-bit PCM.
inline std::vector<float> floatSamples(const std::vector<int16_t>& pcm) {
    std::vector<float> samples(pcm.size());
    std::transform(pcm.begin(), pcm.end(), samples.begin(), [](int16_t sample) { return float(sample) / 32768.0f; });
    return samples;
}

// Feeds the samples from `from` up to `to` as a recording would: a block at a time, with the event loop
// turning in between.
inline void feed(StreamingTranscriptionService& stream, const std::vector<float>& samples, std::size_t from,
                 std::size_t to = std::numeric_limits<std::size_t>::max(), std::size_t block = 341) {
    for (std::size_t at = from; at < std::min(to, samples.size()); at += block) {
        stream.append(std::vector<float>(samples.begin() + qsizetype(at),
                                         samples.begin() + qsizetype(std::min(at + block, samples.size()))));
        QCoreApplication::processEvents();
    }
}

} // namespace parlanote::test
