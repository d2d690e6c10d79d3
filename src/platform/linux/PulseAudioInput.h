#pragma once

#include "platform/AudioInput.h"
#include "platform/MicrophoneAuthorizer.h"

#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace parlanote {

// The default PulseAudio source at its native rate and channel count, as float samples regrouped into
// 1024-frame blocks. Blocks arrive on PulseAudio's own thread.
class PulseAudioInput final : public AudioInput {
public:
    static constexpr int blockFrames = 1024;

    PulseAudioInput();
    ~PulseAudioInput() override;

    Format inputFormat() override;
    void start(BlockHandler onBlock, FailureHandler onFailure) override;
    void stop() override;

private:
    class Lock;
    void connect();
    void disconnect();
    void onReadable(std::size_t bytes);
    static void readCallback(pa_stream* stream, std::size_t bytes, void* self);
    static void streamStateCallback(pa_stream* stream, void* self);
    static void contextStateCallback(pa_context* context, void* self);

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    Format m_format;
    BlockHandler m_onBlock;
    FailureHandler m_onFailure;
    std::vector<float> m_pending;
    bool m_started = false;
};

// The microphone is usable when the sound server answers and has a capture source.
class PulseMicrophoneAuthorizer final : public MicrophoneAuthorizer {
public:
    explicit PulseMicrophoneAuthorizer(AudioInput& input)
        : m_input(input) {}
    Status status() override;

private:
    AudioInput& m_input;
};

} // namespace parlanote
