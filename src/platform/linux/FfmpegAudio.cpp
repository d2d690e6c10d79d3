/*
 * Implements the recorder's audio on FFmpeg. A libswresample converter turns interleaved float
 * input into 16 kHz mono float. A writer queues those samples in a FIFO and encodes them as AAC
 * inside an m4a container. A reader measures a recording or copies its first frames into a new
 * file without re-encoding. Each FFmpeg object is held by a unique_ptr with a matching freer, so
 * an exception thrown by check() partway through setup releases whatever was already made. The
 * writer and the prefix copy share openOutput and writeHeader, so both produce files with private
 * permissions and a sample-rate timescale.
 */
#include "platform/linux/FfmpegAudio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <QFile>

namespace parlanote {

namespace {

// The one rate used everywhere in the files: the converter's output, the encoder, frame
// timestamps, and the unit in which lengths and cut points are counted.
constexpr int fileRate = 16000;
constexpr int fileBitRate = 32000;

// Closes the I/O context only when the muxer uses one. finish() closes it itself and leaves pb
// null, so a finished writer is not closed a second time here.
struct FormatFreer {
    void operator()(AVFormatContext* context) const {
        if (context->pb && !(context->oformat && (context->oformat->flags & AVFMT_NOFILE)))
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
// avformat_close_input also frees the context, so inputs need no separate free.
struct InputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct FifoFreer {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

QString ffmpegError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// Only negative results are failures: FFmpeg returns zero or a positive count on success, and
// these pass through.
void check(int result, AudioFileError::Stage stage, const char* what) {
    if (result < 0)
        throw AudioFileError(stage, QStringLiteral("%1 (%2)").arg(QString::fromLatin1(what), ffmpegError(result)));
}

// Creates the file with mode 0600 before FFmpeg opens it, so that it is never readable by others.
void createPrivateFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw AudioFileError(AudioFileError::Stage::openOutput, file.errorString());
    // The mode given to open applies only when open creates the file, so it is set again to make
    // 0600 hold for a file that already existed.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Opens an ".m4a" output with one audio stream; the caller sets the stream's parameters.
std::unique_ptr<AVFormatContext, FormatFreer> openOutput(const QString& path) {
    createPrivateFile(path);
    AVFormatContext* raw = nullptr;
    // The "ipod" muxer is FFmpeg's m4a writer; it is named here rather than guessed from the path.
    check(avformat_alloc_output_context2(&raw, nullptr, "ipod", path.toUtf8().constData()),
          AudioFileError::Stage::openOutput, "cannot create an m4a container");
    std::unique_ptr<AVFormatContext, FormatFreer> output(raw);
    // Opens the file that createPrivateFile just made; because it already exists, it keeps its
    // 0600 mode.
    check(avio_open(&output->pb, path.toUtf8().constData(), AVIO_FLAG_WRITE), AudioFileError::Stage::openOutput,
          "cannot open the file");
    return output;
}

// The movie's timescale is the sample rate: at the default of 1000 the edit list, and with it the
// recording's length, would be rounded to whole milliseconds.
void writeHeader(AVFormatContext* output) {
    AVDictionary* options = nullptr;
    av_dict_set_int(&options, "movie_timescale", fileRate, 0);
    const int result = avformat_write_header(output, &options);
    // avformat_write_header leaves unused options in the dictionary, so the dictionary is freed
    // before check() can throw.
    av_dict_free(&options);
    check(result, AudioFileError::Stage::openOutput, "cannot write the header");
}

// Appends converted mono samples to the caller's vector, so repeated calls build up one buffer.
class SwrAudioConverter final : public AudioConverter {
public:
    explicit SwrAudioConverter(SwrContext* context)
        : m_context(context) {}
    int convert(const float* interleaved, int frames, std::vector<float>& output) override {
        // An upper bound for the output from these frames plus whatever the resampler still holds;
        // a negative bound is clamped to no room below. With 48 kHz input, 480 frames give room
        // for about 160 samples.
        const int capacity = swr_get_out_samples(m_context.get(), frames);
        const std::size_t start = output.size();
        output.resize(start + std::size_t(std::max(capacity, 0)));
        // The output is mono, so one float is one frame, and writing starts right after the
        // samples already in the vector.
        uint8_t* out = reinterpret_cast<uint8_t*>(output.data() + start);
        const uint8_t* in = reinterpret_cast<const uint8_t*>(interleaved);
        const int converted = swr_convert(m_context.get(), &out, capacity, &in, frames);
        if (converted < 0)
            throw std::runtime_error(ffmpegError(converted).toStdString());
        // Shrinks the vector back to what was actually produced, which may be less than the room
        // reserved; that count is also the return value.
        output.resize(start + std::size_t(converted));
        return converted;
    }

private:
    std::unique_ptr<SwrContext, ResamplerFreer> m_context;
};

// Encodes float samples into AAC frames of the encoder's size, regrouping them through a FIFO.
class FfmpegAudioFileWriter final : public AudioFileWriter {
public:
    // Setup order matters. The encoder must be open before its parameters are copied to the
    // stream. The stream must exist before the header is written. The FIFO is sized from
    // frame_size, which only the opened encoder sets.
    explicit FfmpegAudioFileWriter(const QString& path)
        : m_output(openOutput(path)) {
        using Stage = AudioFileError::Stage;
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!codec)
            throw AudioFileError(Stage::openOutput, QStringLiteral("no AAC encoder"));
        m_encoder.reset(avcodec_alloc_context3(codec));
        m_encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
        m_encoder->sample_rate = fileRate;
        m_encoder->bit_rate = fileBitRate;
        m_encoder->profile = FF_PROFILE_AAC_LOW;
        av_channel_layout_default(&m_encoder->ch_layout, 1);
        m_encoder->time_base = AVRational{1, fileRate};
        // MP4 keeps the codec configuration in the header, so the encoder must put it in
        // extradata, where avcodec_parameters_from_context picks it up for the stream.
        m_encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        check(avcodec_open2(m_encoder.get(), codec, nullptr), Stage::openOutput, "cannot open the AAC encoder");
        m_stream = avformat_new_stream(m_output.get(), nullptr);
        m_stream->time_base = m_encoder->time_base;
        check(avcodec_parameters_from_context(m_stream->codecpar, m_encoder.get()), Stage::openOutput,
              "bad stream parameters");
        writeHeader(m_output.get());
        // Starts with room for four encoder frames; av_audio_fifo_write reallocates when a write
        // needs more.
        m_fifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 1, m_encoder->frame_size * 4));
        m_frame.reset(av_frame_alloc());
        m_packet.reset(av_packet_alloc());
    }

    // The caller's mono buffer serves as the single plane of the FIFO's planar format. Whole
    // encoder frames are taken out as soon as they are available: with the AAC encoder's
    // 1024-sample frames, writing 1500 frames encodes one frame and leaves 476 queued.
    void write(const float* samples, int frames) override {
        void* planes[] = {const_cast<float*>(samples)};
        check(av_audio_fifo_write(m_fifo.get(), planes, frames), AudioFileError::Stage::write, "cannot queue samples");
        while (av_audio_fifo_size(m_fifo.get()) >= m_encoder->frame_size)
            encodeFrame(m_encoder->frame_size);
    }

    // The leftover partial frame goes first. Then a null frame tells the encoder to emit what it
    // still holds, and the trailer follows once every packet is written. Closing pb here leaves
    // FormatFreer nothing to close.
    void finish() override {
        // With 476 samples left over, the last frame is 476 samples long rather than a full frame.
        if (const int rest = av_audio_fifo_size(m_fifo.get()); rest > 0)
            encodeFrame(rest);
        check(avcodec_send_frame(m_encoder.get(), nullptr), AudioFileError::Stage::write, "cannot flush the encoder");
        drainPackets();
        check(av_write_trailer(m_output.get()), AudioFileError::Stage::write, "cannot finish the file");
        avio_closep(&m_output->pb);
    }

private:
    void encodeFrame(int frames) {
        using Stage = AudioFileError::Stage;
        // av_frame_get_buffer needs a frame without buffers, so the previous frame's data is
        // released first.
        av_frame_unref(m_frame.get());
        m_frame->nb_samples = frames;
        m_frame->format = AV_SAMPLE_FMT_FLTP;
        m_frame->sample_rate = fileRate;
        av_channel_layout_copy(&m_frame->ch_layout, &m_encoder->ch_layout);
        check(av_frame_get_buffer(m_frame.get(), 0), Stage::write, "cannot allocate a frame");
        av_audio_fifo_read(m_fifo.get(), reinterpret_cast<void**>(m_frame->data), frames);
        // Timestamps count samples in the 1/16000 time base: 1024-sample frames get pts 0, 1024,
        // 2048 and so on.
        m_frame->pts = m_nextPts;
        m_nextPts += frames;
        check(avcodec_send_frame(m_encoder.get(), m_frame.get()), Stage::write, "cannot encode");
        drainPackets();
    }

    void drainPackets() {
        // Collects every packet the encoder has ready. The loop ends on a negative result, either
        // EAGAIN (more input needed) or EOF (after the flush).
        while (avcodec_receive_packet(m_encoder.get(), m_packet.get()) >= 0) {
            // Writing the header may have changed the stream's time base, so each packet is
            // converted from the encoder's time base.
            av_packet_rescale_ts(m_packet.get(), m_encoder->time_base, m_stream->time_base);
            m_packet->stream_index = m_stream->index;
            check(av_interleaved_write_frame(m_output.get(), m_packet.get()), AudioFileError::Stage::write,
                  "cannot write a packet");
        }
    }

    std::unique_ptr<AVFormatContext, FormatFreer> m_output;
    std::unique_ptr<AVCodecContext, CodecFreer> m_encoder;
    // Owned by m_output and freed with it.
    AVStream* m_stream = nullptr;
    std::unique_ptr<AVAudioFifo, FifoFreer> m_fifo;
    std::unique_ptr<AVFrame, FrameFreer> m_frame;
    std::unique_ptr<AVPacket, PacketFreer> m_packet;
    int64_t m_nextPts = 0;
};

std::unique_ptr<AVFormatContext, InputCloser> openInput(const QString& path) {
    AVFormatContext* raw = nullptr;
    check(avformat_open_input(&raw, path.toUtf8().constData(), nullptr, nullptr), AudioFileError::Stage::openInput,
          "cannot open the recording");
    std::unique_ptr<AVFormatContext, InputCloser> input(raw);
    check(avformat_find_stream_info(input.get(), nullptr), AudioFileError::Stage::openInput, "cannot read the stream");
    // Only stream 0 is used, and it must be audio.
    if (input->nb_streams < 1 || input->streams[0]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
        throw AudioFileError(AudioFileError::Stage::openInput, QStringLiteral("no audio stream"));
    return input;
}

class FfmpegAudioFileReader final : public AudioFileReader {
public:
    qint64 lengthInFrames(const QString& path) override {
        auto input = openInput(path);
        const AVStream* stream = input->streams[0];
        if (stream->duration == AV_NOPTS_VALUE)
            throw AudioFileError(AudioFileError::Stage::read, QStringLiteral("the recording has no length"));
        // Takes the length from the container without decoding. A duration of 48000 in time base
        // 1/16000 is 48000 frames, and 3000 in 1/1000 is the same 48000.
        return av_rescale_q(stream->duration, stream->time_base, AVRational{1, fileRate});
    }

    // Copies whole packets up to the cut; the last one is shortened by its duration, so players and
    // decoders stop exactly at `frames` without re-encoding anything.
    void copyPrefix(const QString& inputPath, qint64 frames, const QString& outputPath) override {
        using Stage = AudioFileError::Stage;
        auto input = openInput(inputPath);
        const AVStream* source = input->streams[0];
        // The cut point in the source's own time base, so packet timestamps compare directly:
        // 16000 frames at 1/16000 give an end of 16000.
        const int64_t end = av_rescale_q(frames, AVRational{1, fileRate}, source->time_base);
        auto output = openOutput(outputPath);
        AVStream* target = avformat_new_stream(output.get(), nullptr);
        check(avcodec_parameters_copy(target->codecpar, source->codecpar), Stage::openOutput, "bad stream parameters");
        // The input's codec tag may not suit the output muxer; zero lets the muxer choose its own.
        target->codecpar->codec_tag = 0;
        target->time_base = source->time_base;
        writeHeader(output.get());

        std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
        int result = 0;
        while ((result = av_read_frame(input.get(), packet.get())) >= 0) {
            // Only a packet with a known timestamp can be judged past the cut. Packets without one
            // are copied if they belong to stream 0.
            const bool beyond = packet->pts != AV_NOPTS_VALUE && packet->pts >= end;
            if (!beyond && packet->stream_index == 0) {
                // With end 16000, a packet at pts 15360 lasting 1024 would reach 16384, so its
                // duration becomes 640. The next packet, at 16384, is beyond the cut and ends the
                // loop.
                if (packet->pts != AV_NOPTS_VALUE && packet->pts + packet->duration > end)
                    packet->duration = end - packet->pts;
                av_packet_rescale_ts(packet.get(), source->time_base, target->time_base);
                packet->stream_index = 0;
                // The byte position refers to the input file, so it is marked unknown for the
                // output.
                packet->pos = -1;
                check(av_interleaved_write_frame(output.get(), packet.get()), Stage::write, "cannot write a packet");
            }
            // The packet is released before the possible break, so the last packet read is not
            // kept.
            av_packet_unref(packet.get());
            if (beyond)
                break;
        }
        // End of file is the normal way out; any other negative read result throws.
        if (result < 0 && result != AVERROR_EOF)
            check(result, Stage::read, "cannot read a packet");
        check(av_write_trailer(output.get()), Stage::write, "cannot finish the file");
    }
};

} // namespace

// One stateless reader serves every call to reader(). The log level set below applies to the whole
// process.
FfmpegAudioFactory::FfmpegAudioFactory()
    : m_reader(std::make_shared<FfmpegAudioFileReader>()) {
    // Failures reach the recorder as errors with their reason; FFmpeg's chatter would only be noise.
    av_log_set_level(AV_LOG_ERROR);
}

FfmpegAudioFactory::~FfmpegAudioFactory() = default;

std::unique_ptr<AudioConverter> FfmpegAudioFactory::makeConverter(AudioInput::Format input) {
    // Without a positive rate and channel count no resampler can be built, and the caller gets
    // null instead of an exception.
    if (input.sampleRate <= 0 || input.channels <= 0)
        return nullptr;
    AVChannelLayout inputLayout;
    // Format gives only a channel count, so the input is taken to be in FFmpeg's default layout
    // for that count.
    av_channel_layout_default(&inputLayout, input.channels);
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext* allocated = nullptr;
    const int made = swr_alloc_set_opts2(&allocated, &mono, AV_SAMPLE_FMT_FLT, fileRate, &inputLayout,
                                         AV_SAMPLE_FMT_FLT, input.sampleRate, 0, nullptr);
    std::unique_ptr<SwrContext, ResamplerFreer> context(allocated);
    // Mono is the plain average of the channels: a microphone copied to both channels keeps its level.
    const std::vector<double> average(std::size_t(input.channels), 1.0 / input.channels);
    // The matrix must be set after allocation and before swr_init. Its single row has one weight
    // per input channel: 0.5 each for stereo. Any failure, including the allocation, gives null,
    // and the unique_ptr frees what was made.
    if (made < 0 || swr_set_matrix(context.get(), average.data(), input.channels) < 0 || swr_init(context.get()) < 0)
        return nullptr;
    // Ownership of the context passes to the converter, which frees it with the same freer.
    return std::make_unique<SwrAudioConverter>(context.release());
}

std::unique_ptr<AudioFileWriter> FfmpegAudioFactory::makeWriter(const QString& path) {
    return std::make_unique<FfmpegAudioFileWriter>(path);
}

std::shared_ptr<AudioFileReader> FfmpegAudioFactory::reader() {
    return m_reader;
}

} // namespace parlanote
