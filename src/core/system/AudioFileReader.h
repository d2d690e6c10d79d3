#pragma once

#include <QString>
#include <stdexcept>

namespace parlanote {

// A failed read or write of a recording, with the step that failed.
class AudioFileError : public std::runtime_error {
public:
    enum class Stage { openInput, openOutput, read, write };
    AudioFileError(Stage stage, const QString& reason)
        : std::runtime_error(reason.toStdString())
        , stage(stage) {}
    Stage stage;
};

// Reads back recordings made by AudioFileWriter.
class AudioFileReader {
public:
    virtual ~AudioFileReader() = default;
    // The exact recorded length in frames at 16 kHz. Throws AudioFileError.
    virtual qint64 lengthInFrames(const QString& path) = 0;
    // Writes the recording's first `frames` frames to output (mode 0600) without re-encoding; the
    // output's length is exactly `frames`. Throws AudioFileError; a partly written output is removed.
    virtual void copyPrefix(const QString& input, qint64 frames, const QString& output) = 0;
};

} // namespace parlanote
