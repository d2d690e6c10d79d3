#pragma once

#include "core/system/AudioInput.h"

#include <QtGlobal>
#include <atomic>
#include <thread>
#include <vector>

namespace parlanote::test {

// A microphone that plays scripted blocks from a thread of its own, as a sound server would.
class FakeAudioInput final : public AudioInput {
public:
    explicit FakeAudioInput(Format format = {48000, 2})
        : m_format(format) {}
    ~FakeAudioInput() override { stop(); }

    // Queues `seconds` of a tone of the given RMS (0 for silence), cut into 1024-frame blocks.
    void addSound(double seconds, float rms);
    // Queues mono samples at the input's rate (copied to every channel), cut into 1024-frame blocks.
    void addSamples(const std::vector<float>& mono);
    // Empties the queue: the next start plays only what is queued after this.
    void clearSound() { m_blocks.clear(); }

    Format inputFormat() override;
    void start(BlockHandler onBlock, FailureHandler onFailure) override;
    void stop() override;

    // Blocks until every queued block was delivered (or stop()).
    void waitUntilPlayed();

    QList<Source> sources() override { return sourceList; }
    void setPreferredSource(const QString& name) override { preferredSource = name; }
    QList<Source> sourceList;
    QString preferredSource;

    bool failFormat = false;
    bool failStart = false;
    bool failAfterPlaying = false; // reports a broken stream after the last block
    // Wall time the capture thread spent in the block handler, in nanoseconds.
    std::atomic<qint64> handlerNanoseconds = 0;

private:
    Format m_format;
    std::vector<std::vector<float>> m_blocks;
    std::thread m_thread;
    std::atomic_bool m_stop = false;
    std::atomic_bool m_played = false;
};

} // namespace parlanote::test
