#include "platform/linux/PulseAudioInput.h"

#include "core/support/Logger.h"

#include <QString>
#include <pulse/pulseaudio.h>
#include <stdexcept>

namespace parlanote {

// Holds the main loop's lock for a scope; callbacks run with it held.
class PulseAudioInput::Lock {
public:
    explicit Lock(pa_threaded_mainloop* loop)
        : m_loop(loop) {
        pa_threaded_mainloop_lock(m_loop);
    }
    ~Lock() { pa_threaded_mainloop_unlock(m_loop); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    pa_threaded_mainloop* m_loop;
};

namespace {

[[noreturn]] void fail(pa_context* context, const char* what) {
    const char* reason = context ? pa_strerror(pa_context_errno(context)) : "no sound server";
    throw std::runtime_error(std::string(what) + ": " + reason);
}

// Runs an operation to its end while the caller holds the lock.
void await(pa_threaded_mainloop* loop, pa_operation* operation) {
    if (!operation)
        return;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(loop);
    pa_operation_unref(operation);
}

struct SourceQuery {
    pa_threaded_mainloop* loop;
    std::string defaultSource;
    bool found = false;
    pa_sample_spec sampleFormat{};
};

} // namespace

PulseAudioInput::PulseAudioInput() = default;

PulseAudioInput::~PulseAudioInput() {
    stop();
    disconnect();
}

void PulseAudioInput::contextStateCallback(pa_context*, void* self) {
    pa_threaded_mainloop_signal(static_cast<PulseAudioInput*>(self)->m_loop, 0);
}

void PulseAudioInput::connect() {
    if (m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY)
        return;
    disconnect();
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0)
        fail(nullptr, "cannot start the sound client");
    Lock lock(m_loop);
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Parlanote");
    pa_context_set_state_callback(m_context, contextStateCallback, this);
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
        fail(m_context, "cannot reach the sound server");
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(m_context);
        if (state == PA_CONTEXT_READY)
            return;
        if (!PA_CONTEXT_IS_GOOD(state))
            fail(m_context, "cannot reach the sound server");
        pa_threaded_mainloop_wait(m_loop);
    }
}

void PulseAudioInput::disconnect() {
    if (!m_loop)
        return;
    {
        Lock lock(m_loop);
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
            m_context = nullptr;
        }
    }
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
}

AudioInput::Format PulseAudioInput::inputFormat() {
    connect();
    Lock lock(m_loop);
    SourceQuery query{m_loop};
    await(m_loop, pa_context_get_server_info(
                      m_context,
                      [](pa_context*, const pa_server_info* info, void* data) {
                          auto* q = static_cast<SourceQuery*>(data);
                          if (info && info->default_source_name)
                              q->defaultSource = info->default_source_name;
                          pa_threaded_mainloop_signal(q->loop, 0);
                      },
                      &query));
    if (query.defaultSource.empty())
        throw std::runtime_error("the sound server has no capture source");
    await(m_loop, pa_context_get_source_info_by_name(
                      m_context, query.defaultSource.c_str(),
                      [](pa_context*, const pa_source_info* info, int, void* data) {
                          auto* q = static_cast<SourceQuery*>(data);
                          if (info) {
                              q->found = true;
                              q->sampleFormat = info->sample_spec;
                          }
                          pa_threaded_mainloop_signal(q->loop, 0);
                      },
                      &query));
    if (!query.found)
        throw std::runtime_error("the default capture source is gone");
    m_format = {int(query.sampleFormat.rate), int(query.sampleFormat.channels)};
    return m_format;
}

void PulseAudioInput::start(BlockHandler onBlock, FailureHandler onFailure) {
    if (m_format.sampleRate == 0)
        inputFormat();
    Lock lock(m_loop);
    m_onBlock = std::move(onBlock);
    m_onFailure = std::move(onFailure);
    m_pending.clear();
    const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32LE, uint32_t(m_format.sampleRate), uint8_t(m_format.channels)};
    m_stream = pa_stream_new(m_context, "Dictation", &sampleFormat, nullptr);
    if (!m_stream)
        fail(m_context, "cannot create the capture stream");
    pa_stream_set_read_callback(m_stream, readCallback, this);
    pa_stream_set_state_callback(m_stream, streamStateCallback, this);
    // 10 ms fragments: the first block (1024 frames) is complete about 30 ms after the press.
    pa_buffer_attr attributes{};
    attributes.maxlength = uint32_t(-1);
    attributes.fragsize = uint32_t(pa_usec_to_bytes(10000, &sampleFormat));
    if (pa_stream_connect_record(m_stream, nullptr, &attributes, PA_STREAM_ADJUST_LATENCY) < 0)
        fail(m_context, "cannot start capturing");
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(m_stream);
        if (state == PA_STREAM_READY)
            break;
        if (!PA_STREAM_IS_GOOD(state)) {
            pa_stream_unref(m_stream);
            m_stream = nullptr;
            fail(m_context, "cannot start capturing");
        }
        pa_threaded_mainloop_wait(m_loop);
    }
    m_started = true;
}

void PulseAudioInput::stop() {
    if (!m_loop)
        return;
    Lock lock(m_loop);
    if (m_stream) {
        pa_stream_set_read_callback(m_stream, nullptr, nullptr);
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    m_started = false;
    m_onBlock = nullptr;
    m_onFailure = nullptr;
}

void PulseAudioInput::readCallback(pa_stream*, std::size_t bytes, void* self) {
    static_cast<PulseAudioInput*>(self)->onReadable(bytes);
}

void PulseAudioInput::streamStateCallback(pa_stream* stream, void* self) {
    auto* input = static_cast<PulseAudioInput*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (input->m_started && !PA_STREAM_IS_GOOD(state) && input->m_onFailure) {
        input->m_started = false;
        input->m_onFailure(QStringLiteral("the capture stream failed"));
    }
    pa_threaded_mainloop_signal(input->m_loop, 0);
}

// Regroups whatever PulseAudio hands over into blocks of exactly blockFrames frames.
void PulseAudioInput::onReadable(std::size_t) {
    const void* data = nullptr;
    std::size_t length = 0;
    while (pa_stream_readable_size(m_stream) > 0 && pa_stream_peek(m_stream, &data, &length) == 0 && length > 0) {
        if (data) {
            const auto* samples = static_cast<const float*>(data);
            m_pending.insert(m_pending.end(), samples, samples + length / sizeof(float));
        }
        pa_stream_drop(m_stream);
    }
    const std::size_t blockSamples = std::size_t(blockFrames) * std::size_t(m_format.channels);
    std::size_t offset = 0;
    while (m_pending.size() - offset >= blockSamples && m_onBlock) {
        m_onBlock(m_pending.data() + offset, blockFrames);
        offset += blockSamples;
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(offset));
}

MicrophoneAuthorizer::Status PulseMicrophoneAuthorizer::status() {
    try {
        m_input.inputFormat();
        return Status::authorized;
    } catch (const std::exception& error) {
        Logger(LogCategory::App)
            .error(QStringLiteral("microphone_unavailable reason=%1")
                       .arg(QString::fromUtf8(error.what()).replace(u' ', u'_')));
        return Status::denied;
    }
}

} // namespace parlanote
