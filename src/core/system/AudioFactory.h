#pragma once

#include "core/system/AudioConverter.h"
#include "core/system/AudioFileReader.h"
#include "core/system/AudioFileWriter.h"
#include "core/system/AudioInput.h"

#include <memory>

namespace parlanote {

// Makes the per-recording audio objects.
class AudioFactory {
public:
    virtual ~AudioFactory() = default;
    // A converter from the input format to 16 kHz mono float; nothing when the format is unusable.
    virtual std::unique_ptr<AudioConverter> makeConverter(AudioInput::Format input) = 0;
    // A writer to a new file at path, created with mode 0600. Throws std::runtime_error.
    virtual std::unique_ptr<AudioFileWriter> makeWriter(const QString& path) = 0;
    // Shared, so that a trimming worker keeps the reader it uses alive after its factory is gone.
    virtual std::shared_ptr<AudioFileReader> reader() = 0;
};

} // namespace parlanote
