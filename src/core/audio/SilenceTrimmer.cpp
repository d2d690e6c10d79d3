/*
 * Finds where speech ends in a recording's RMS timeline and writes a copy that stops shortly after
 * it. computeTrimWindow uses lastSpeechSampleIndex to locate the end of speech, and returns a
 * window only when there is a tail worth cutting. writeTrimmedFile then passes that window's
 * length to the AudioFileReader and turns any failure into a SilenceTrimmerError.
 */
#include "core/audio/SilenceTrimmer.h"

#include "core/system/AudioFileReader.h"

#include <QFile>
#include <QUuid>

namespace parlanote {

QString SilenceTrimmerError::description() const {
    switch (m_kind) {
    case Kind::openInputFailed:
        return QStringLiteral("SilenceTrimmer: open input failed: ") + m_reason;
    case Kind::openOutputFailed:
        return QStringLiteral("SilenceTrimmer: open output failed: ") + m_reason;
    case Kind::readFailed:
        return QStringLiteral("SilenceTrimmer: read failed: ") + m_reason;
    case Kind::writeFailed:
        return QStringLiteral("SilenceTrimmer: write failed: ") + m_reason;
    case Kind::bufferAllocationFailed:
        return QStringLiteral("SilenceTrimmer: PCM buffer allocation failed");
    }
    return {};
}

namespace SilenceTrimmer {

std::optional<qsizetype> lastSpeechSampleIndex(const RmsTimeline& samples) {
    // Scans from the end down to index 1 so that samples[j - 1] always exists; a timeline with
    // fewer than two samples yields nothing.
    for (qsizetype j = samples.size() - 1; j >= 1; --j) {
        if (samples[j].rms > speechThreshold && samples[j - 1].rms > speechThreshold)
            return j;
    }
    return std::nullopt;
}

std::optional<TrimWindow> computeTrimWindow(const RmsTimeline& samples, qint64 totalFrames, int sampleRate) {
    if (samples.isEmpty() || totalFrames < 1)
        return std::nullopt;
    const auto last = lastSpeechSampleIndex(samples);
    if (!last)
        return std::nullopt;
    // speechEnd is the first frame after the last speech block. Example at 16000 Hz: margin is
    // 1600 frames and minimumTail is 4800. A block starting at 32000 with 1600 frames gives
    // speechEnd 33600. With totalFrames 48000 the tail is 14400, which is at least 4800, so end
    // becomes 35200.
    const qint64 speechEnd = samples[*last].outputFrameStart + samples[*last].frameCount;
    const qint64 margin = qint64(sampleRate) * 100 / 1000;
    const qint64 minimumTail = qint64(sampleRate) * 300 / 1000;
    qint64 end = totalFrames;
    if (totalFrames - speechEnd >= minimumTail)
        end = std::min(speechEnd + margin, totalFrames);
    // When the tail is shorter than minimumTail, end stays at totalFrames and there is nothing to
    // cut.
    if (end == totalFrames)
        return std::nullopt;
    return TrimWindow{0, end};
}

QString writeTrimmedFile(const QString& input, TrimWindow window, AudioFileReader& reader,
                         const QString& outputDirectory) {
    Q_ASSERT(window.startFrame == 0); // only trailing silence is ever cut
    // A fresh upper-cased UUID gives each trimmed file its own name in outputDirectory.
    const QString output = outputDirectory + QStringLiteral("/parlanote_") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".m4a");
    try {
        // copyPrefix takes a frame count from the start of the input, which is why startFrame must
        // be 0.
        reader.copyPrefix(input, window.endFrame - window.startFrame, output);
    } catch (const std::exception& error) {
        // The output is removed before rethrowing, so no partly written file is left behind.
        QFile::remove(output);
        using Stage = AudioFileError::Stage;
        const auto* fileError = dynamic_cast<const AudioFileError*>(&error);
        // An exception that is not an AudioFileError is reported as a write failure.
        const Stage stage = fileError ? fileError->stage : Stage::write;
        const auto kind = stage == Stage::openInput    ? SilenceTrimmerError::Kind::openInputFailed
                          : stage == Stage::openOutput ? SilenceTrimmerError::Kind::openOutputFailed
                          : stage == Stage::read       ? SilenceTrimmerError::Kind::readFailed
                                                       : SilenceTrimmerError::Kind::writeFailed;
        throw SilenceTrimmerError(kind, QString::fromUtf8(error.what()));
    }
    return output;
}

} // namespace SilenceTrimmer

} // namespace parlanote
