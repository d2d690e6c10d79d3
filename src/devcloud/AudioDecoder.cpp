/*
 * Turns an uploaded audio file into 16 kHz mono 16-bit samples for the recogniser.
 * decodeToSpeechSamples opens the file with whitelisted containers and the file protocol only, and
 * refuses it early by its declared duration or a low sample rate. It then feeds packets of the
 * best audio stream to the decoder, and each decoded frame through the resampler, into one growing
 * vector. The unique_ptr deleters free the FFmpeg objects on every path, including the exceptions
 * that check throws for negative results.
 */
#include "devcloud/AudioDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <memory>

namespace parlanote::devcloud {

namespace {

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

constexpr int speechRate = 16000;

void check(int result, const char* what) {
    if (result < 0)
        throw UndecodableAudio(what);
}

// Converts one decoded frame (or flushes the resampler when frame is null) and appends the samples.
void appendConverted(SwrContext* resampler, const AVFrame* frame, std::vector<int16_t>& samples) {
    const int inputCount = frame ? frame->nb_samples : 0;
    // swr_get_out_samples gives an upper bound for this input plus what the resampler still holds;
    // the vector grows by that much and is cut back to what swr_convert wrote.
    const int capacity = swr_get_out_samples(resampler, inputCount);
    if (capacity <= 0)
        return;
    const std::size_t start = samples.size();
    samples.resize(start + std::size_t(capacity));
    // Mono S16 output has a single plane, so the tail of the vector is written to directly as
    // bytes.
    uint8_t* output = reinterpret_cast<uint8_t*>(samples.data() + start);
    const int converted = swr_convert(resampler, &output, capacity,
                                      frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inputCount);
    check(converted, "the audio could not be resampled");
    samples.resize(start + std::size_t(converted));
}

} // namespace

std::vector<int16_t> decodeToSpeechSamples(const QString& path, double maxSeconds) {
    // Undecodable uploads are answered with a reason; FFmpeg's own complaints would only be noise.
    av_log_set_level(AV_LOG_FATAL);
    // Audio containers only, read from the uploaded file alone: a playlist that names other files or
    // URLs is no audio file.
    AVDictionary* rawOptions = nullptr;
    av_dict_set(&rawOptions, "format_whitelist", "mov,mp4,m4a,3gp,3g2,mj2,wav,flac,ogg,mp3,matroska,webm,aac", 0);
    av_dict_set(&rawOptions, "protocol_whitelist", "file", 0);
    AVFormatContext* rawFormat = nullptr;
    const int opened = avformat_open_input(&rawFormat, path.toUtf8().constData(), nullptr, &rawOptions);
    // Options that FFmpeg did not take stay in the dictionary, so it is freed whatever the result.
    av_dict_free(&rawOptions);
    check(opened, "not an audio file");
    // The context is wrapped only after success, because a failed open leaves no context to close.
    std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
    // duration is in AV_TIME_BASE units (microseconds). A value of 7,200,000,000 is 7200 seconds,
    // refused without decoding when maxSeconds is lower.
    if (format->duration != AV_NOPTS_VALUE && double(format->duration) / AV_TIME_BASE > maxSeconds)
        throw AudioTooLong();
    check(avformat_find_stream_info(format.get(), nullptr), "the audio stream could not be read");
    const AVCodec* codec = nullptr;
    const int streamIndex = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    // A negative result means there is no audio stream or no decoder for it; on success, codec is
    // the decoder to open.
    check(streamIndex, "no audio stream");

    std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
    check(avcodec_parameters_to_context(decoder.get(), format->streams[streamIndex]->codecpar), "bad audio parameters");
    check(avcodec_open2(decoder.get(), codec, nullptr), "the audio codec could not be opened");
    // Below telephone quality nothing can be heard, and a few bytes could claim hours of it.
    if (decoder->sample_rate < minSampleRate)
        throw UndecodableAudio("the sample rate is below 8 kHz");

    SwrContext* rawResampler = nullptr;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    check(swr_alloc_set_opts2(&rawResampler, &mono, AV_SAMPLE_FMT_S16, speechRate, &decoder->ch_layout,
                              decoder->sample_fmt, decoder->sample_rate, 0, nullptr),
          "the audio could not be resampled");
    std::unique_ptr<SwrContext, ResamplerFreer> resampler(rawResampler);
    check(swr_init(resampler.get()), "the audio could not be resampled");

    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    std::vector<int16_t> samples;
    const auto drain = [&] {
        // Takes every frame the decoder has ready; the loop ends when the decoder needs more input
        // or has finished.
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            appendConverted(resampler.get(), frame.get(), samples);
            av_frame_unref(frame.get());
        }
    };
    // A small file can hold hours of audio: decoding stops at the limit.
    const std::size_t maxSamples = std::size_t(maxSeconds * speechRate);
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        // Packets of other streams are skipped, and a packet the decoder refuses is dropped
        // without ending the decode.
        if (packet->stream_index == streamIndex && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
            drain();
        av_packet_unref(packet.get());
        if (samples.size() > maxSamples)
            throw AudioTooLong();
    }
    // A null packet starts draining, so drain takes the decoder's last frames; the null frame then
    // flushes the samples the resampler still buffers.
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    appendConverted(resampler.get(), nullptr, samples);
    return samples;
}

} // namespace parlanote::devcloud
