#pragma once

#include <QString>
#include <functional>

namespace parlanote {

// The microphone: the default capture device at its native format.
class AudioInput {
public:
    struct Format {
        int sampleRate = 0;
        int channels = 0;
    };
    // Called on the capture thread with interleaved float samples (about 1024 frames a block).
    using BlockHandler = std::function<void(const float* samples, int frames)>;
    // Called on the capture thread when capture broke down; no block follows.
    using FailureHandler = std::function<void(const QString& reason)>;

    virtual ~AudioInput() = default;
    // The format blocks will have; throws std::runtime_error when there is no usable capture device.
    virtual Format inputFormat() = 0;
    // Starts delivering blocks; throws std::runtime_error when capture cannot start.
    virtual void start(BlockHandler onBlock, FailureHandler onFailure) = 0;
    // Stops; when it returns, no handler is running or will run.
    virtual void stop() = 0;
};

} // namespace parlanote
