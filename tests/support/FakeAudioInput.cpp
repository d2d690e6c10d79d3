/*
 * Stands in for a capture device by playing queued blocks of interleaved float samples to a
 * callback on its own thread. addSound and addSamples fill m_blocks before start; start plays them
 * once and then sets m_played, and stop asks the thread to end and joins it. Flags make
 * inputFormat or start throw, or report a failure after playing. handlerNanoseconds adds up the
 * time spent inside the block handler.
 */
#include "support/FakeAudioInput.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace parlanote::test {

void FakeAudioInput::addSound(double seconds, float rms) {
    constexpr int blockFrames = 1024;
    // For example, 1.5 s at 48000 Hz is 72000 frames; the loop rounds up to whole blocks, so 71
    // blocks (72704 frames) are queued.
    const int frames = int(seconds * m_format.sampleRate);
    // A sine of peak rms·√2 has exactly that RMS over whole periods.
    const double amplitude = rms * std::sqrt(2.0);
    for (int start = 0; start < frames; start += blockFrames) {
        std::vector<float> block(std::size_t(blockFrames) * std::size_t(m_format.channels));
        for (int i = 0; i < blockFrames; ++i) {
            const double t = double(start + i) / m_format.sampleRate;
            // A 440 Hz tone, with the same value written to every channel.
            const float sample = float(amplitude * std::sin(2 * M_PI * 440.0 * t));
            for (int c = 0; c < m_format.channels; ++c)
                block[std::size_t(i * m_format.channels + c)] = sample;
        }
        m_blocks.push_back(std::move(block));
    }
}

void FakeAudioInput::addSamples(const std::vector<float>& mono) {
    constexpr std::size_t blockFrames = 1024;
    // Only whole blocks are taken, and a remainder shorter than 1024 samples is dropped; for
    // example, 2500 samples give two blocks.
    for (std::size_t start = 0; start + blockFrames <= mono.size(); start += blockFrames) {
        std::vector<float> block(blockFrames * std::size_t(m_format.channels));
        for (std::size_t i = 0; i < blockFrames; ++i)
            for (int c = 0; c < m_format.channels; ++c)
                block[i * std::size_t(m_format.channels) + std::size_t(c)] = mono[start + i];
        m_blocks.push_back(std::move(block));
    }
}

AudioInput::Format FakeAudioInput::inputFormat() {
    if (failFormat)
        throw std::runtime_error("no capture device");
    return m_format;
}

void FakeAudioInput::start(BlockHandler onBlock, FailureHandler onFailure) {
    if (failStart)
        throw std::runtime_error("device busy");
    m_stop = false;
    m_played = false;
    m_thread = std::thread([this, onBlock, onFailure] {
        for (const auto& block : m_blocks) {
            // The flag is checked before each block, so stop() ends playback within one block.
            if (m_stop)
                return;
            const auto before = std::chrono::steady_clock::now();
            // The handler is given frames, which are the samples divided by the channel count.
            onBlock(block.data(), int(block.size()) / m_format.channels);
            handlerNanoseconds +=
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - before).count();
        }
        // Failure is reported only when playback ran to the end without a stop.
        if (failAfterPlaying && !m_stop)
            onFailure(QStringLiteral("stream broke"));
        // Set after any failure callback has returned, and not set when a stop ended playback
        // early.
        m_played = true;
    });
}

void FakeAudioInput::stop() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void FakeAudioInput::waitUntilPlayed() {
    // Spins until the thread has played every block; it returns at once when no thread was started
    // or the thread has been joined.
    while (!m_played && m_thread.joinable())
        std::this_thread::yield();
}

} // namespace parlanote::test
