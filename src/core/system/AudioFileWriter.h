#pragma once

#include <QString>

namespace parlanote {

// Writes a recording: 16 kHz mono float samples in, an AAC ".m4a" file out. Not thread-safe; the
// recorder serialises its calls.
class AudioFileWriter {
public:
    virtual ~AudioFileWriter() = default;
    // Throws std::runtime_error when a write fails.
    virtual void write(const float* samples, int frames) = 0;
    // Completes the file; nothing may be written afterwards. Throws std::runtime_error.
    virtual void finish() = 0;
};

} // namespace parlanote
