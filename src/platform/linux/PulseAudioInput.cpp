/*
 * Records from a PulseAudio source on a threaded main loop and hands the samples on in fixed-size
 * blocks. connect() creates the loop and context and subscribes to source events. chooseSource()
 * picks the preferred or default source and reads its format, and openStream() opens a float32
 * record stream in that format that onReadable() regroups. Every exchange with the server runs
 * under Lock and waits through waitUntil() or await() against a deadline() moment, throwing when
 * the server does not answer. Notices for the interface are posted through MainQueue with
 * m_mainThread, while block and failure handlers run in the loop's own callbacks.
 * PulseMicrophoneAuthorizer treats a successful format query as access and may try to start the
 * sound server.
 */
#include "platform/linux/PulseAudioInput.h"

#include "core/support/Logger.h"
#include "core/support/MainQueue.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <memory>
#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>
#include <qcoro/qcoroprocess.h>
#include <stdexcept>
#include <utility>

namespace parlanote {

// Holds the main loop's lock for a scope; callbacks run with it held.
class PulseAudioInput::Lock {
public:
    explicit Lock(pa_threaded_mainloop* loop)
        : m_loop(loop) {
        // Taken only after the loop thread runs. Callbacks already hold it, so they never
        // construct a Lock.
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
    // Without a context there is no error number to read, so the reason is fixed. The message
    // reads "what: reason".
    const char* reason = context ? pa_strerror(pa_context_errno(context)) : "no sound server";
    throw std::runtime_error(std::string(what) + ": " + reason);
}

// Shared with the C callbacks through their void* argument; the loop pointer lets a callback wake
// the thread waiting in await().
struct SourceQuery {
    pa_threaded_mainloop* loop;
    std::string defaultSource;
    bool found = false;
    pa_sample_spec sampleFormat{};
};

} // namespace

// Rings once at a moment of the loop's clock, waking whoever waits on the loop.
class PulseAudioInput::Alarm {
public:
    Alarm(pa_threaded_mainloop* loop, pa_context* context, pa_usec_t deadline)
        : m_loop(loop)
        , m_event(pa_context_rttime_new(context, deadline, ring, this)) {}
    ~Alarm() {
        // Freeing the event stops ring() from firing later into an Alarm that no longer exists.
        if (m_event)
            pa_threaded_mainloop_get_api(m_loop)->time_free(m_event);
    }
    Alarm(const Alarm&) = delete;
    Alarm& operator=(const Alarm&) = delete;
    // An event that could not be created counts as rung, so waitUntil() throws at its first
    // unfinished check instead of waiting with no timer.
    bool rang() const { return m_rang || !m_event; }

private:
    // Runs on the loop thread with the lock held; the signal wakes pa_threaded_mainloop_wait() in
    // waitUntil().
    static void ring(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
        auto* alarm = static_cast<Alarm*>(self);
        alarm->m_rang = true;
        pa_threaded_mainloop_signal(alarm->m_loop, 0);
    }
    pa_threaded_mainloop* m_loop;
    pa_time_event* m_event;
    bool m_rang = false;
};

PulseAudioInput::PulseAudioInput()
    : m_mainThread(std::make_unique<QObject>()) {}

PulseAudioInput::~PulseAudioInput() {
    // stop() comes first because the stream lives on the context and loop that disconnect() frees.
    stop();
    disconnect();
}

void PulseAudioInput::contextStateCallback(pa_context*, void* self) {
    // Only wakes the waiter; waitUntil() reads the context state itself on waking.
    pa_threaded_mainloop_signal(static_cast<PulseAudioInput*>(self)->m_loop, 0);
}

// A source came, went or changed: the main thread hears of it.
void PulseAudioInput::subscribeCallback(pa_context*, int type, std::uint32_t, void* self) {
    const int kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    // Only new and removed sources pass; changes to an existing source raise no notice.
    if (kind != PA_SUBSCRIPTION_EVENT_NEW && kind != PA_SUBSCRIPTION_EVENT_REMOVE)
        return;
    auto* input = static_cast<PulseAudioInput*>(self);
    MainQueue::post(input->m_mainThread.get(), [input] {
        if (input->onSourcesChanged)
            input->onSourcesChanged();
    });
}

pa_usec_t PulseAudioInput::deadline() {
    // Example: a 500 ms timeout gives now plus 500000 microseconds.
    return pa_rtclock_now() + pa_usec_t(responseTimeout.count()) * PA_USEC_PER_MSEC;
}

namespace {
struct OperationReleaser {
    void operator()(pa_operation* operation) const { pa_operation_unref(operation); }
};
} // namespace

// Waits on the loop (lock held) until done() or the deadline; throws when the server did not answer.
void PulseAudioInput::waitUntil(const std::function<bool()>& done, pa_usec_t deadline, const char* what) {
    Alarm alarm(m_loop, m_context, deadline);
    // done() is checked before any wait, so a condition already met returns at once. Every signal
    // from a callback or the alarm leads to one more check.
    while (!done()) {
        if (alarm.rang())
            throw std::runtime_error(std::string(what) + ": the sound server does not answer");
        pa_threaded_mainloop_wait(m_loop);
    }
}

// Runs an operation to its end (lock held); an unanswered one is cancelled, so its callback never runs.
void PulseAudioInput::await(pa_operation* operation, pa_usec_t deadline, const char* what) {
    // A null operation means the request could not be issued; fail() reads the context's error for
    // the reason.
    if (!operation)
        fail(m_context, what);
    // The reference is dropped on every path out, including the throw.
    const std::unique_ptr<pa_operation, OperationReleaser> held(operation);
    try {
        waitUntil([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; }, deadline, what);
    } catch (...) {
        // Cancelling stops a late callback from writing into the caller's stack-local query after
        // the throw.
        pa_operation_cancel(operation);
        throw;
    }
}

void PulseAudioInput::connect(pa_usec_t deadline) {
    // A ready context is reused; any other state is torn down and rebuilt from scratch.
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
    waitUntil(
        [this] {
            const pa_context_state_t state = pa_context_get_state(m_context);
            if (!PA_CONTEXT_IS_GOOD(state))
                fail(m_context, "cannot reach the sound server");
            return state == PA_CONTEXT_READY;
        },
        deadline, "cannot reach the sound server");
    // The lambda only adapts the C enum argument to the int that subscribeCallback() takes.
    pa_context_set_subscribe_callback(
        m_context,
        [](pa_context* context, pa_subscription_event_type_t type, std::uint32_t index, void* self) {
            subscribeCallback(context, int(type), index, self);
        },
        this);
    // The subscription is not awaited and its result is not checked; only its reference is
    // dropped.
    if (pa_operation* subscribing = pa_context_subscribe(m_context, PA_SUBSCRIPTION_MASK_SOURCE, nullptr, nullptr))
        pa_operation_unref(subscribing);
}

void PulseAudioInput::disconnect() {
    if (!m_loop)
        return;
    {
        // The lock is scoped so that it is released before the loop is stopped, which PulseAudio
        // forbids with the lock held. The callbacks are cleared so none reaches this object during
        // teardown.
        Lock lock(m_loop);
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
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
    return chooseSource().format;
}

// A server that does not answer in time costs us the connection, so the next call starts afresh; never
// while a stream records through it.
PulseAudioInput::SourceChoice PulseAudioInput::chooseSource() {
    try {
        // One deadline bounds both connecting and querying, so the whole choice waits at most one
        // timeout.
        const pa_usec_t until = deadline();
        connect(until);
        return querySource(until);
    } catch (...) {
        // With a stream recording, the connection is kept, since the stream runs on it.
        if (!m_stream)
            disconnect();
        throw;
    }
}

// Which source a start would record from, and its format. Reads nothing the running stream uses.
PulseAudioInput::SourceChoice PulseAudioInput::querySource(pa_usec_t deadline) {
    // Held across every query here; sourceFormat() relies on it without locking.
    Lock lock(m_loop);
    SourceQuery query{m_loop};
    await(pa_context_get_server_info(
              m_context,
              [](pa_context*, const pa_server_info* info, void* data) {
                  auto* q = static_cast<SourceQuery*>(data);
                  if (info && info->default_source_name)
                      q->defaultSource = info->default_source_name;
                  pa_threaded_mainloop_signal(q->loop, 0);
              },
              &query),
          deadline, "cannot ask the sound server");
    // No default source is an error even when a preferred one exists.
    if (query.defaultSource.empty())
        throw std::runtime_error("the sound server has no capture source");
    if (!m_preferredSource.empty()) {
        if (const auto format = sourceFormat(m_preferredSource, deadline)) {
            // Resetting lets a later disappearance of the same source be reported again.
            m_missingReported = false;
            return {*format, m_preferredSource};
        }
    }
    // The chosen microphone is gone: the default one rather than no dictation, said once.
    if (!m_preferredSource.empty() && !std::exchange(m_missingReported, true)) {
        Logger(LogCategory::App)
            .error(QStringLiteral("microphone_source_missing name=%1 using=default")
                       .arg(QString::fromStdString(m_preferredSource)));
        const QString missing = QString::fromStdString(m_preferredSource);
        // The handler is posted, not called here, where the loop's lock is held.
        MainQueue::post(m_mainThread.get(), [this, missing] {
            if (onPreferredSourceMissing)
                onPreferredSourceMissing(missing);
        });
    }
    const auto format = sourceFormat(query.defaultSource, deadline);
    if (!format)
        throw std::runtime_error("the default capture source is gone");
    // An empty source name makes openStream() pass nullptr, so the server records from its
    // default.
    return {*format, {}};
}

// A source's format; none when there is no such source.
std::optional<AudioInput::Format> PulseAudioInput::sourceFormat(const std::string& name, Microseconds deadline) {
    SourceQuery query{m_loop};
    await(pa_context_get_source_info_by_name(
              m_context, name.c_str(),
              [](pa_context*, const pa_source_info* info, int, void* data) {
                  auto* q = static_cast<SourceQuery*>(data);
                  if (info) {
                      q->found = true;
                      // The final call of the lookup has no info, so found is set only by a real
                      // source.
                      q->sampleFormat = info->sample_spec;
                  }
                  pa_threaded_mainloop_signal(q->loop, 0);
              },
              &query),
          deadline, "cannot ask the sound server");
    if (!query.found)
        return std::nullopt;
    // Example: a 48000 Hz stereo source gives Format{48000, 2}.
    return Format{int(query.sampleFormat.rate), int(query.sampleFormat.channels)};
}

QList<AudioInput::Source> PulseAudioInput::sources() {
    struct Listing {
        pa_threaded_mainloop* loop;
        QList<Source> sources;
    };
    try {
        const Microseconds until = deadline();
        connect(until);
        Lock lock(m_loop);
        Listing listing{m_loop, {}};
        await(pa_context_get_source_info_list(
                  m_context,
                  [](pa_context*, const pa_source_info* info, int last, void* data) {
                      auto* l = static_cast<Listing*>(data);
                      // Monitors of output sinks are left out, so only capture sources are listed.
                      if (info && info->monitor_of_sink == PA_INVALID_INDEX)
                          l->sources << Source{QString::fromUtf8(info->name), QString::fromUtf8(info->description)};
                      // The callback runs once per source and once more with last set; only that
                      // last call wakes the waiter.
                      if (last != 0)
                          pa_threaded_mainloop_signal(l->loop, 0);
                  },
                  &listing),
              until, "cannot ask the sound server");
        return listing.sources;
    } catch (const std::exception&) {
        if (!m_stream)
            disconnect();
        return {};
    }
}

// Takes effect at the next start: a running stream keeps the source and format it opened with.
void PulseAudioInput::setPreferredSource(const QString& name) {
    m_preferredSource = name.toStdString();
    m_missingReported = false;
}

void PulseAudioInput::start(BlockHandler onBlock, FailureHandler onFailure) {
    // Asked afresh each time (a local round trip): the chosen source may have gone since.
    const SourceChoice choice = chooseSource();
    try {
        openStream(choice, std::move(onBlock), std::move(onFailure), deadline());
    } catch (...) {
        // The half-opened stream is removed before disconnecting, so the next start reconnects
        // from scratch.
        stop();
        disconnect();
        throw;
    }
}

void PulseAudioInput::openStream(const SourceChoice& choice, BlockHandler onBlock, FailureHandler onFailure,
                                 pa_usec_t deadline) {
    Lock lock(m_loop);
    // The handlers are set under the lock before the stream exists, so readCallback() never sees
    // them unset.
    m_onBlock = std::move(onBlock);
    m_onFailure = std::move(onFailure);
    // Samples left over from the last recording are dropped.
    m_pending.clear();
    m_streamFormat = choice.format;
    const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32LE, uint32_t(m_streamFormat.sampleRate),
                                      uint8_t(m_streamFormat.channels)};
    m_stream = pa_stream_new(m_context, "Dictation", &sampleFormat, nullptr);
    if (!m_stream)
        fail(m_context, "cannot create the capture stream");
    pa_stream_set_read_callback(m_stream, readCallback, this);
    pa_stream_set_state_callback(m_stream, streamStateCallback, this);
    // 10 ms fragments: the first block (1024 frames) is complete about 30 ms after the press.
    pa_buffer_attr attributes{};
    attributes.maxlength = uint32_t(-1);
    // Example: 10 ms at 48000 Hz mono float is 480 frames of 4 bytes, so fragsize is 1920 bytes.
    // uint32_t(-1) for maxlength leaves that limit to the server.
    attributes.fragsize = uint32_t(pa_usec_to_bytes(10000, &sampleFormat));
    if (pa_stream_connect_record(m_stream, choice.source.empty() ? nullptr : choice.source.c_str(), &attributes,
                                 PA_STREAM_ADJUST_LATENCY) < 0)
        fail(m_context, "cannot start capturing");
    waitUntil(
        [this] {
            const pa_stream_state_t state = pa_stream_get_state(m_stream);
            // A failed stream throws at once instead of waiting out the deadline.
            if (!PA_STREAM_IS_GOOD(state))
                fail(m_context, "cannot start capturing");
            return state == PA_STREAM_READY;
        },
        deadline, "cannot start capturing");
    // Set only after READY, so streamStateCallback() reports failures only for a stream that was
    // running.
    m_started = true;
}

void PulseAudioInput::stop() {
    if (!m_loop)
        return;
    // The lock keeps the loop thread out of readCallback() while the stream is torn down.
    Lock lock(m_loop);
    if (m_stream) {
        // The callbacks are cleared before disconnecting, so none runs on a half-torn stream.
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
    // m_started is cleared before the handler runs, so a failure is reported once per start.
    if (input->m_started && !PA_STREAM_IS_GOOD(state) && input->m_onFailure) {
        input->m_started = false;
        input->m_onFailure(QStringLiteral("the capture stream failed"));
    }
    // Always signals, since openStream() may be waiting for READY.
    pa_threaded_mainloop_signal(input->m_loop, 0);
}

// Regroups whatever PulseAudio hands over into blocks of exactly blockFrames frames.
void PulseAudioInput::onReadable(std::size_t) {
    const void* data = nullptr;
    std::size_t length = 0;
    // Drains every readable fragment. A fragment with a length but no data is a hole: it is
    // dropped without adding samples.
    while (pa_stream_readable_size(m_stream) > 0 && pa_stream_peek(m_stream, &data, &length) == 0 && length > 0) {
        if (data) {
            const auto* samples = static_cast<const float*>(data);
            m_pending.insert(m_pending.end(), samples, samples + length / sizeof(float));
        }
        pa_stream_drop(m_stream);
    }
    // Example: 1024 frames in stereo is 2048 samples; with 5000 pending, two blocks go out and 904
    // samples wait for more.
    const std::size_t blockSamples = std::size_t(blockFrames) * std::size_t(m_streamFormat.channels);
    // Zero channels would make blockSamples zero and the loop below endless.
    if (blockSamples == 0)
        return;
    std::size_t offset = 0;
    // With no handler, nothing is handed on and the samples stay pending.
    while (m_pending.size() - offset >= blockSamples && m_onBlock) {
        m_onBlock(m_pending.data() + offset, blockFrames);
        offset += blockSamples;
    }
    // Consumed samples are erased once after the loop, not once per block.
    m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(offset));
}

MicrophoneAuthorizer::Status PulseMicrophoneAuthorizer::status() {
    // A format query that succeeds counts as access; any failure counts as denied.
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

// The sound server is asked and started while the interface goes on: nothing here holds the main thread
// for the seconds a start may take.
QCoro::Task<MicrophoneAuthorizer::Status> PulseMicrophoneAuthorizer::requestAccess() {
    // A working source needs no process started.
    if (const Status current = status(); current == Status::authorized)
        co_return current;
    const QString server = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    // Without a pulseaudio executable on the path there is nothing to start.
    if (server.isEmpty())
        co_return Status::denied;
    // The watch is taken before the first suspension; alive() is checked after each one before
    // members are used again.
    const Lifetime::Watch watch = m_lifetime.watch();
    QProcess check;
    check.start(server, {QStringLiteral("--check")});
    const bool answered = co_await qCoro(check).waitForFinished(std::chrono::seconds(1));
    // A check that did not finish within a second falls through to the start attempt.
    if (!watch.alive() || (answered && check.exitCode() == 0))
        co_return Status::denied; // running: what is missing is a source, not the server
    QProcess start;
    start.start(server, {QStringLiteral("--start")});
    // Waits up to three seconds. The exit code is only logged; the result comes from asking the
    // server again through status().
    co_await qCoro(start).waitForFinished(std::chrono::seconds(3));
    if (!watch.alive())
        co_return Status::denied;
    Logger(LogCategory::App).info(QStringLiteral("sound_server_start exit=%1").arg(start.exitCode()));
    co_return status();
}

} // namespace parlanote
