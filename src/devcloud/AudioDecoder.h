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

// Decodes an audio file of any format FFmpeg reads into 16 kHz mono 16-bit samples, as the recogniser
// wants them. Throws UndecodableAudio.
std::vector<int16_t> decodeToSpeechSamples(const QString& path);

} // namespace parlanote::devcloud
