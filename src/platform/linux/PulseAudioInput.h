#pragma once

#include "core/support/Lifetime.h"
#include "core/system/AudioInput.h"
#include "core/system/MicrophoneAuthorizer.h"

#include <QObject>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct pa_context;
struct pa_operation;
struct pa_stream;
struct pa_threaded_mainloop;

namespace parlanote {

// The default PulseAudio source at its native rate and channel count, as float samples regrouped into
// 1024-frame blocks. Blocks arrive on PulseAudio's own thread. Every wait for the server is bounded: a
// server that does not answer makes the call fail instead of holding the caller (the main thread).
class PulseAudioInput final : public AudioInput {
public:
    static constexpr int blockFrames = 1024;
    // How long one call (connecting and asking, or opening the capture stream) may wait for the server.
    static constexpr std::chrono::milliseconds responseTimeout{800};

    PulseAudioInput();
    ~PulseAudioInput() override;

    Format inputFormat() override;
    void start(BlockHandler onBlock, FailureHandler onFailure) override;
    void stop() override;
    // The server's sources that are not monitors of an output; the list follows the server's changes.
    QList<Source> sources() override;
    void setPreferredSource(const QString& name) override;

private:
    class Lock;
    class Alarm;
    using Microseconds = std::uint64_t;
    static Microseconds deadline();
    void waitUntil(const std::function<bool()>& done, Microseconds deadline, const char* what);
    void await(pa_operation* operation, Microseconds deadline, const char* what);
    void connect(Microseconds deadline);
    void disconnect();
    struct SourceChoice {
        Format format;
        std::string source; // empty for the default
    };
    SourceChoice chooseSource();
    SourceChoice querySource(Microseconds deadline);
    std::optional<Format> sourceFormat(const std::string& name, Microseconds deadline);
    void openStream(const SourceChoice& choice, BlockHandler onBlock, FailureHandler onFailure, Microseconds deadline);
    void onReadable(std::size_t bytes);
    static void readCallback(pa_stream* stream, std::size_t bytes, void* self);
    static void streamStateCallback(pa_stream* stream, void* self);
    static void contextStateCallback(pa_context* context, void* self);
    static void subscribeCallback(pa_context* context, int type, std::uint32_t index, void* self);

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    // Main thread only.
    std::string m_preferredSource;
    bool m_missingReported = false;
    // Fixed while a stream runs: the capture thread reads it.
    Format m_streamFormat;
    BlockHandler m_onBlock;
    FailureHandler m_onFailure;
    std::vector<float> m_pending;
    bool m_started = false;
    // Lives on the main thread: what the server thread posts there is dropped once this input is gone.
    std::unique_ptr<QObject> m_mainThread;
};

// The microphone is usable when the sound server answers and has a capture source.
class PulseMicrophoneAuthorizer final : public MicrophoneAuthorizer {
public:
    explicit PulseMicrophoneAuthorizer(AudioInput& input)
        : m_input(input) {}
    Status status() override;
    // Starts the user's sound server when it is installed but not running.
    QCoro::Task<Status> requestAccess() override;

private:
    AudioInput& m_input;
    Lifetime m_lifetime;
};

} // namespace parlanote
