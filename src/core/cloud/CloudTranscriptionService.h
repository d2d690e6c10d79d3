#pragma once

#include "core/cloud/TranscriptionService.h"
#include "core/support/Clock.h"
#include "core/support/Lifetime.h"
#include "core/support/Logger.h"

#include <QUrl>
#include <functional>

namespace parlanote {

class AuthService;
class HttpTransport;

// Uploads a recording to "v1/transcribe" as a multipart form. Refreshes the token once on 401 and
// retries transient failures (network, provider, server) with exponential back-off for as long as the
// delivery budget allows.
class CloudTranscriptionService final : public TranscriptionService {
public:
    static constexpr qint64 maxReplyBytes = 8 * 1024 * 1024;
    static constexpr Duration defaultDeliveryBudget = std::chrono::seconds(10);
    static constexpr Duration defaultRetryBaseDelay = std::chrono::milliseconds(400);

    CloudTranscriptionService(QUrl baseURL, AuthService& auth, HttpTransport& transport, Clock& clock,
                              Duration deliveryBudget = defaultDeliveryBudget,
                              Duration retryBaseDelay = defaultRetryBaseDelay);

    QCoro::Task<QString> transcribe(QString audioPath, TranscriptionRequest request, CancelToken token = {}) override;

    // Called before each retry.
    std::function<void()> onRetry;

    // The multipart body: the present text fields in the order language, vocabulary, audio_rms_bucket,
    // request_key, then the file part and the closing line.
    static QByteArray makeBody(const TranscriptionRequest& request, const QString& boundary, const QString& fileName,
                               const QByteArray& audio);
    // 30 s plus 2 s per MiB of audio, never less than 30 s.
    static Duration timeoutFor(double sizeMB);
    // base × 2^(attempt − 1): 0.4 s, 0.8 s, 1.6 s, ...
    static Duration retryDelay(Duration base, int attempt);

private:
    struct Upload;
    QCoro::Task<QString> attempt(const Upload& upload, CancelToken token);
    QCoro::Task<QString> send(const Upload& upload, QString accessToken, CancelToken token);

    QUrl m_baseURL;
    AuthService& m_auth;
    HttpTransport& m_transport;
    Clock& m_clock;
    Duration m_deliveryBudget;
    Duration m_retryBaseDelay;
    Logger m_log{LogCategory::CloudTranscribe};
    Lifetime m_lifetime;
};

} // namespace parlanote
