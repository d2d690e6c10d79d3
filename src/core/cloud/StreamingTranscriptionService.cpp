/*
 * Sends recorded audio to a cloud transcription session while recording is still under way. It
 * falls back to the injected upload service whenever the stream cannot deliver a whole transcript.
 * begin() creates a shared Stream and starts the detached pump, and append() converts samples to
 * pending PCM and wakes the pump when a chunk is full. transcribe() or discard() takes the Stream
 * out of m_stream, so a later begin() cannot touch it. The caller and the pump meet only through
 * the Stream's flags, its pending buffer and its two completions.
 */
#include "core/cloud/StreamingTranscriptionService.h"

#include "core/cloud/AuthorizedCall.h"
#include "core/cloud/CloudError.h"
#include "core/cloud/ResponseMapper.h"
#include "core/support/Completion.h"
#include "core/support/Detached.h"
#include "core/support/UrlPaths.h"
#include "core/system/HttpTransport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace parlanote {

namespace {

// Two bytes per sample, because each sample goes out as 16-bit PCM.
constexpr qsizetype chunkBytes = StreamingTranscriptionService::chunkSamples * 2;
constexpr auto chunkTimeout = std::chrono::seconds(5);
constexpr auto finishTimeout = std::chrono::seconds(10);

// The server answered, but not with a success: the stream cannot go on.
struct StreamRefused : std::runtime_error {
    explicit StreamRefused(int status)
        : std::runtime_error("stream refused")
        , status(status) {}
    int status;
};

QByteArray sessionBody(const TranscriptionRequest& request) {
    QJsonObject body;
    if (request.language && !request.language->isEmpty())
        body.insert(QStringLiteral("language"), *request.language);
    if (request.vocabulary && !request.vocabulary->isEmpty()) {
        QJsonObject vocabulary;
        for (auto it = request.vocabulary->begin(); it != request.vocabulary->end(); ++it)
            vocabulary.insert(it.key(), QJsonArray::fromStringList(it.value()));
        body.insert(QStringLiteral("vocabulary"), vocabulary);
    }
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

void appendPcm(QByteArray& pcm, const std::vector<float>& samples) {
    const qsizetype start = pcm.size();
    pcm.resize(start + qsizetype(samples.size()) * 2);
    auto* out = reinterpret_cast<unsigned char*>(pcm.data() + start);
    for (const float sample : samples) {
        // Samples are clamped to [-1, 1] and scaled by 32767: 0.5 becomes 16384, written as the
        // bytes 0x00 0x40, and -1 becomes -32767.
        const auto value = qint16(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        *out++ = quint8(value & 0xff); // little-endian
        *out++ = quint8((value >> 8) & 0xff);
    }
}

} // namespace

struct StreamingTranscriptionService::Stream {
    TranscriptionRequest request;
    QString id;
    QByteArray pending; // 16-bit PCM not yet sent
    int nextSequence = 0;
    bool broken = false;
    bool finishing = false; // no more audio: send the rest and stop
    bool discarded = false; // what the server still answers is of no interest
    QString heardSoFar;
    // This is replaced on every wake, so each wait holds its own completion and a wake that lands
    // while the pump is busy is not lost.
    std::shared_ptr<Completion> more = std::make_shared<Completion>();
    Completion done; // the pump stopped: everything sent, or broken
};

StreamingTranscriptionService::StreamingTranscriptionService(QUrl baseURL, AuthService& auth, HttpTransport& transport,
                                                             TranscriptionService& upload)
    : m_baseURL(std::move(baseURL))
    , m_auth(auth)
    , m_transport(transport)
    , m_upload(upload) {}

// The pump stops; a session left open at the server expires there.
StreamingTranscriptionService::~StreamingTranscriptionService() {
    if (const std::shared_ptr<Stream> stream = std::exchange(m_stream, nullptr)) {
        abandon(*stream);
    }
}

void StreamingTranscriptionService::wake(Stream& stream) {
    // The fresh completion is installed before the old one is completed. The woken pump re-checks
    // pending before it waits again, and then it waits on the new completion.
    std::exchange(stream.more, std::make_shared<Completion>())->complete();
}

// Nothing more is sent, and nothing the server still answers is told.
void StreamingTranscriptionService::abandon(Stream& stream) {
    // Setting finishing with an empty pending buffer makes the pump's loop break at its next
    // check.
    stream.finishing = true;
    stream.discarded = true;
    stream.pending.clear();
    wake(stream);
}

void StreamingTranscriptionService::begin(TranscriptionRequest request) {
    discard();
    // Any previous stream is discarded first, even when streaming is then not started.
    if (!m_serverStreams || !enabled())
        return;
    m_stream = std::make_shared<Stream>();
    m_stream->request = std::move(request);
    startDetached(pump(m_stream), LogCategory::CloudTranscribe, QStringLiteral("transcribe_stream"));
}

void StreamingTranscriptionService::append(const std::vector<float>& samples) {
    if (!m_stream || m_stream->broken)
        return;
    appendPcm(m_stream->pending, samples);
    // Smaller appends only accumulate; the pump is not woken until a full chunk is ready.
    if (m_stream->pending.size() >= chunkBytes)
        wake(*m_stream);
}

void StreamingTranscriptionService::discard() {
    if (const std::shared_ptr<Stream> stream = std::exchange(m_stream, nullptr)) {
        abandon(*stream);
        // The DELETE is left to a detached task that first waits for the pump to stop.
        startDetached(discardAtServer(stream), LogCategory::CloudTranscribe, QStringLiteral("transcribe_discard"));
    }
}

// Opens the session, then sends each full chunk as it fills (and, once finishing, the rest), one at a
// time and in order. Any failure breaks the stream; the upload takes over.
QCoro::Task<void> StreamingTranscriptionService::pump(std::shared_ptr<Stream> stream) {
    const Lifetime::Watch watch = m_lifetime.watch();
    try {
        const QString sessions = QStringLiteral("v1/transcribe/sessions");
        const QByteArray json = "application/json";
        const QByteArray body = sessionBody(stream->request);
        const QByteArray opened = co_await post(sessions, json, body, chunkTimeout);
        stream->id = QJsonDocument::fromJson(opened).object().value(QStringLiteral("id")).toString();
        // An answer without an id counts as a refusal with status 0.
        if (stream->id.isEmpty())
            throw StreamRefused(0);
        while (watch.alive()) {
            const bool full = stream->pending.size() >= chunkBytes;
            // A chunk is sent when a full one is pending, or when finishing while any rest
            // remains. Finishing with nothing left ends the loop; otherwise the pump sleeps until
            // woken.
            if (!full && !(stream->finishing && !stream->pending.isEmpty())) {
                if (stream->finishing)
                    break;
                // This is copied before waiting, because wake() replaces stream->more.
                const std::shared_ptr<Completion> more = stream->more;
                co_await more->wait();
                continue;
            }
            const QByteArray chunk = stream->pending.left(chunkBytes);
            // Pending is taken at most chunkBytes at a time from its front, so the audio reaches
            // the server in the order it was appended.
            stream->pending.remove(0, chunk.size());
            // After stop the rest is marked: the server then spends no time preparing for more.
            const QString path = QStringLiteral("v1/transcribe/sessions/%1/audio?seq=%2%3")
                                     .arg(stream->id)
                                     .arg(stream->nextSequence)
                                     .arg(stream->finishing ? QStringLiteral("&last=1") : QString());
            const QByteArray pcm = "audio/pcm;rate=16000;format=s16le";
            const QByteArray reply = co_await post(path, pcm, chunk, chunkTimeout);
            // The sequence advances only after a successful post, so numbers run 0, 1, 2, ... with
            // no gaps; a failed post ends the pump.
            ++stream->nextSequence;
            if (watch.alive())
                tellHeardSoFar(*stream, reply);
        }
    } catch (const StreamRefused& refused) {
        stream->broken = true;
        // A 404 before any id was received means the session route itself is missing; a later 404
        // only breaks this stream.
        if (refused.status == 404 && stream->id.isEmpty() && watch.alive())
            m_serverStreams = false; // this server has no sessions: upload from now on
        if (watch.alive())
            m_log.info(QStringLiteral("transcribe_stream_broken status=%1").arg(refused.status));
    } catch (const std::exception& error) {
        stream->broken = true;
        if (watch.alive())
            m_log.info(QStringLiteral("transcribe_stream_broken code=%1").arg(NetworkErrorMapper::code(error)));
    }
    // This is reached after success and after any std::exception, so finish() and
    // discardAtServer(), which wait on done, are released.
    stream->done.complete();
}

// A server that answers chunks without words (or an older one, with none) shows nothing.
void StreamingTranscriptionService::tellHeardSoFar(Stream& stream, const QByteArray& reply) {
    const QJsonValue partial = QJsonDocument::fromJson(reply).object().value(QStringLiteral("partial"));
    // A partial that repeats the last one is skipped, so the listener is told only of changes.
    if (!partial.isString() || stream.discarded || partial.toString() == stream.heardSoFar)
        return;
    stream.heardSoFar = partial.toString();
    if (onHeardSoFar)
        onHeardSoFar(stream.heardSoFar);
}

QCoro::Task<void> StreamingTranscriptionService::discardAtServer(std::shared_ptr<Stream> stream) {
    const Lifetime::Watch watch = m_lifetime.watch();
    // Waiting for the pump keeps the DELETE from racing a chunk still in flight, and it means the
    // id, if any, is already known.
    co_await stream->done.wait();
    if (stream->id.isEmpty() || !watch.alive())
        co_return;
    const QString path = QStringLiteral("v1/transcribe/sessions/") + stream->id;
    const QByteArray none;
    const QByteArray method = "DELETE";
    try {
        // No content type is given, so post() adds no Content-Type header, and no cancel token is
        // passed, so this request cannot be cancelled.
        co_await post(path, none, none, chunkTimeout, CancelToken(), method);
    } catch (const std::exception&) {
        // The server drops idle sessions by itself.
    }
}

QCoro::Task<QString> StreamingTranscriptionService::transcribe(QString audioPath, TranscriptionRequest request,
                                                               CancelToken token) {
    // Taking the stream out makes this call its only holder. Without one, because streaming is off
    // or was never begun, the upload runs alone.
    const std::shared_ptr<Stream> stream = std::exchange(m_stream, nullptr);
    if (stream) {
        const Lifetime::Watch watch = m_lifetime.watch();
        std::optional<QString> heard;
        try {
            heard = co_await finish(stream, token);
        } catch (const CancellationError&) {
            throw;
        } catch (const std::exception& error) {
            if (watch.alive())
                m_log.info(QStringLiteral("transcribe_stream_fallback code=%1").arg(NetworkErrorMapper::code(error)));
        }
        if (heard)
            co_return *heard;
        // If the service was destroyed during finish, the fallback upload is not started.
        if (!watch.alive())
            throw CancellationError();
    }
    co_return co_await m_upload.transcribe(audioPath, request, token);
}

// Sends what is left, then asks for the words; throws when the stream is not whole.
QCoro::Task<QString> StreamingTranscriptionService::finish(std::shared_ptr<Stream> stream, CancelToken token) {
    const Lifetime::Watch watch = m_lifetime.watch();
    stream->finishing = true;
    wake(*stream);
    // This wait honours the caller's token, and a cancellation here propagates through
    // transcribe().
    co_await stream->done.wait(token);
    if (!watch.alive())
        throw CancellationError();
    // A broken stream may have lost chunks, so its session is deleted, and the refusal sends
    // transcribe() to the upload.
    if (stream->broken || stream->id.isEmpty()) {
        startDetached(discardAtServer(stream), LogCategory::CloudTranscribe, QStringLiteral("transcribe_discard"));
        throw StreamRefused(0);
    }
    const QString path = QStringLiteral("v1/transcribe/sessions/%1/finish").arg(stream->id);
    const QByteArray json = "application/json";
    const QByteArray none;
    const QByteArray reply = co_await post(path, json, none, finishTimeout, token);
    co_return ResponseMapper::decodeText(reply);
}

QCoro::Task<QByteArray> StreamingTranscriptionService::post(QString path, QByteArray contentType, QByteArray body,
                                                            Duration timeout, CancelToken token, QByteArray method) {
    const Lifetime::Watch watch = m_lifetime.watch();
    const QString accessToken = co_await cloudAccessToken(m_auth, token);
    if (!watch.alive())
        throw CancellationError();
    // The query is split off and set separately: "v1/transcribe/sessions/ab/audio?seq=3&last=1"
    // gives a path ending in audio and the query seq=3&last=1.
    QUrl url = appendingPath(m_baseURL, path.section(u'?', 0, 0));
    url.setQuery(path.section(u'?', 1));
    HttpRequest request{
        .method = method,
        .url = url,
        .headers = {{"Authorization", "Bearer " + accessToken.toUtf8()}, {"Accept", "application/json"}},
        .body = std::move(body),
        .timeout = timeout};
    if (!contentType.isEmpty())
        request.headers.append({"Content-Type", contentType});
    const HttpResponse response = co_await m_transport.send(std::move(request), token);
    // A non-2xx status, 401 included, is not retried with a refreshed token or mapped to a
    // CloudError. It raises StreamRefused, which breaks the stream, while transport exceptions
    // pass through unchanged.
    if (response.status < 200 || response.status > 299)
        throw StreamRefused(response.status);
    co_return response.body;
}

} // namespace parlanote
