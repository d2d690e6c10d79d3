#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace parlanote {

// The microphone: the chosen capture device (the system's default unless the user picked one) at its
// native format.
class AudioInput {
public:
    struct Format {
        int sampleRate = 0;
        int channels = 0;
    };
    // A capture device: its stable name, and what it is called for people.
    struct Source {
        QString name;
        QString description;
        bool operator==(const Source&) const = default;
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

    // The capture devices the user can choose from; empty when there is no answer.
    virtual QList<Source> sources() { return {}; }
    // Records from this source (by name) from the next start on; empty for the system default. A source
    // that is gone by then falls back to the default and is reported through onPreferredSourceMissing.
    virtual void setPreferredSource(const QString& name) { (void)name; }

    // On the main thread: the devices changed; the preferred source was missing at a start.
    std::function<void()> onSourcesChanged;
    std::function<void(const QString& name)> onPreferredSourceMissing;
};

} // namespace parlanote
