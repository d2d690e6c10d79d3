#pragma once

#include "core/cloud/TranscriptionService.h"
#include "core/support/Clock.h"
#include "core/support/Lifetime.h"
#include "core/support/Logger.h"

#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

namespace parlanote {

class AuthService;
class HttpTransport;

// Recognition while the user speaks: a transcription session on the cloud is opened when recording
// starts, fed the recording's 16 kHz blocks in chunks of about 250 ms, and finished after stop, so only
// the last moment is left to recognise. Anything wrong with the stream (no streaming on the server,
// a refused or lost chunk, a failed finish) falls back to uploading the file through the upload service,
// with its retries and budget: nothing is lost. Main thread.
class StreamingTranscriptionService final : public TranscriptionService {
public:
    static constexpr int chunkSamples = 4000; // 250 ms at 16 kHz

    StreamingTranscriptionService(QUrl baseURL, AuthService& auth, HttpTransport& transport,
                                  TranscriptionService& upload);
    ~StreamingTranscriptionService() override;

    // A recording started: a session opens (unless streaming is off, or the server has none).
    void begin(TranscriptionRequest request);
    // The recording's next samples, 16 kHz mono.
    void append(const std::vector<float>& samples);
    // The recording ended without a transcription (Escape, silence): the session is discarded.
    void discard();
    // After stop: the session's words when the whole stream arrived; else the upload of the file.
    QCoro::Task<QString> transcribe(QString audioPath, TranscriptionRequest request, CancelToken token = {}) override;

    // "Recognise while I speak".
    std::function<bool()> enabled = [] { return true; };
    // The words the server has heard so far in the dictation under way, as they change: a preview, which
    // the finished recognition replaces.
    std::function<void(const QString& words)> onHeardSoFar;
    bool isStreaming() const { return bool(m_stream); }

private:
    struct Stream;
    QCoro::Task<void> pump(std::shared_ptr<Stream> stream);
    QCoro::Task<void> discardAtServer(std::shared_ptr<Stream> stream);
    QCoro::Task<QString> finish(std::shared_ptr<Stream> stream, CancelToken token);
    QCoro::Task<QByteArray> post(QString path, QByteArray contentType, QByteArray body, Duration timeout,
                                 CancelToken token = {}, QByteArray method = "POST");
    static void wake(Stream& stream);
    static void abandon(Stream& stream);
    void tellHeardSoFar(Stream& stream, const QByteArray& reply);

    QUrl m_baseURL;
    AuthService& m_auth;
    HttpTransport& m_transport;
    TranscriptionService& m_upload;
    std::shared_ptr<Stream> m_stream;
    bool m_serverStreams = true; // until the server says it has no sessions
    Logger m_log{LogCategory::CloudTranscribe};
    Lifetime m_lifetime;
};

} // namespace parlanote
