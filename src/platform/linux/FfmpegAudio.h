#pragma once

#include "core/system/AudioFactory.h"

namespace parlanote {

// The recorder's audio objects on FFmpeg: libswresample for conversion, AAC-LC in ".m4a" (16 kHz, mono,
// 32 kbit/s) for the files.
class FfmpegAudioFactory final : public AudioFactory {
public:
    FfmpegAudioFactory();
    ~FfmpegAudioFactory() override;

    std::unique_ptr<AudioConverter> makeConverter(AudioInput::Format input) override;
    std::unique_ptr<AudioFileWriter> makeWriter(const QString& path) override;
    std::shared_ptr<AudioFileReader> reader() override;

private:
    std::shared_ptr<AudioFileReader> m_reader;
};

} // namespace parlanote
