#pragma once

#include "core/audio/RmsSample.h"
#include "core/support/Error.h"

#include <optional>

namespace parlanote {

class AudioFileReader;

class SilenceTrimmerError : public Error {
public:
    enum class Kind { openInputFailed, openOutputFailed, readFailed, writeFailed, bufferAllocationFailed };

    SilenceTrimmerError(Kind kind, QString reason)
        : m_kind(kind)
        , m_reason(std::move(reason)) {}
    Kind kind() const { return m_kind; }
    QString typeName() const override { return QStringLiteral("SilenceTrimmerError"); }
    QString description() const override;

private:
    Kind m_kind;
    QString m_reason;
};

// Cuts the silence after the last speech from a finished recording; the recording always keeps its start.
namespace SilenceTrimmer {

struct TrimWindow {
    qint64 startFrame; // inclusive
    qint64 endFrame;   // exclusive
    bool operator==(const TrimWindow&) const = default;
};

constexpr float speechThreshold = 0.01f;

// The latest sample that, with the one before it, is louder than speechThreshold: a single loud block
// between quiet ones is no speech.
std::optional<qsizetype> lastSpeechSampleIndex(const RmsTimeline& samples);
// Keeps 100 ms after the last speech when at least 300 ms of silence follow it; nothing to cut otherwise.
std::optional<TrimWindow> computeTrimWindow(const RmsTimeline& samples, qint64 totalFrames, int sampleRate);
// Writes the window of the input to a new file in outputDirectory and returns its path; a partly written
// file is removed. Throws SilenceTrimmerError.
QString writeTrimmedFile(const QString& input, TrimWindow window, AudioFileReader& reader,
                         const QString& outputDirectory);

} // namespace SilenceTrimmer

} // namespace parlanote
