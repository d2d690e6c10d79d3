#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace parlanote::devcloud {

// Audio that could not be decoded; what() says why.
class UndecodableAudio : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Audio longer than the recogniser takes.
class AudioTooLong : public std::runtime_error {
public:
    AudioTooLong()
        : std::runtime_error("the audio is too long") {}
};

constexpr int minSampleRate = 8000;

// Decodes an audio file of an audio container FFmpeg reads (nothing it would fetch from elsewhere) into
// 16 kHz mono 16-bit samples, as the recogniser wants them. Throws UndecodableAudio (also for a sample
// rate below minSampleRate), or AudioTooLong past maxSeconds.
std::vector<int16_t> decodeToSpeechSamples(const QString& path, double maxSeconds);

} // namespace parlanote::devcloud
