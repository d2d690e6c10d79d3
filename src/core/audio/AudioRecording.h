#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace parlanote {

// The microphone recorder as the dictation flow sees it. Main thread; the callbacks are called on the
// main thread while recording.
class AudioRecording {
public:
    virtual ~AudioRecording() = default;

    // Starts capturing; on return capture runs. Throws when it could not start (then nothing runs).
    virtual void startRecording() = 0;
    // Stops capturing and returns the finished (trimmed) audio file, or none when there is no file.
    virtual QCoro::Task<std::optional<QString>> stopRecording() = 0;
    // The highest block RMS of the recording just stopped, 0 to 1.
    virtual float peakRMS() const = 0;
    // The loudness class of the last finished recording.
    virtual std::optional<QString> lastRecordingAudioRmsBucket() const = 0;

    std::function<void(bool speaking)> onSpeechActivityChanged;
    std::function<void(float level)> onAudioLevelChanged;
    // Capture ended by itself (the microphone or the sound server went away); stopRecording() still
    // returns what was recorded until then, if anything.
    std::function<void()> onCaptureInterrupted;
};

} // namespace parlanote
