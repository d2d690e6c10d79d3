#pragma once

#include "core/audio/AudioRecording.h"
#include "core/support/Clock.h"

#include <QTemporaryDir>
#include <stdexcept>

namespace parlanote::test {

// A recorder that writes a real (tiny) file in its own temporary folder when a recording stops, so that
// tests can check that nobody leaves it behind.
class FakeAudioRecorder final : public AudioRecording {
public:
    explicit FakeAudioRecorder(Clock& clock)
        : m_clock(clock) {}

    void startRecording() override;
    QCoro::Task<std::optional<QString>> stopRecording() override;
    float peakRMS() const override { return peak; }
    std::optional<QString> lastRecordingAudioRmsBucket() const override { return bucket; }

    // Script.
    float peak = 0.2f;
    std::optional<QString> bucket = QStringLiteral("normal");
    bool failStart = false;
    bool produceFile = true;
    Duration stopDelay{0}; // stopping takes this long on the clock

    // Capture ends by itself, as when the sound server goes away.
    void interrupt() {
        if (onCaptureInterrupted)
            onCaptureInterrupted();
    }

    // What happened.
    bool isRecording = false;
    int starts = 0;
    int stops = 0;
    QStringList files; // every file handed out
    bool anyFileLeft() const;

private:
    Clock& m_clock;
    QTemporaryDir m_dir;
};

} // namespace parlanote::test
