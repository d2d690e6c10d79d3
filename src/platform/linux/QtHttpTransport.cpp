/*
 * Sends HTTP requests through one QNetworkAccessManager as coroutines, and turns each reply into
 * an HttpResponse or a thrown error. send() starts the reply, then arms three ways to abort it:
 * the clock time-out, the cancel token and an optional size cap. Each of them records its reason
 * in a local flag before calling abort(). After the reply finishes, that flag decides between
 * CancellationError and a TransportError code. A reply without any HTTP status, or one that broke
 * at the connection level, is mapped through codeFor(). Any other reply, including 4xx and 5xx, is
 * returned as a response.
 */
#include "platform/linux/QtHttpTransport.h"

#include "core/support/CancellationError.h"
#include "core/support/TransportError.h"

#include <QNetworkReply>
#include <memory>
#include <qcoro/qcoronetworkreply.h>

namespace parlanote {

namespace {

// abort() finishes a reply synchronously, resuming the awaiting coroutine inside the caller, so
// replies are only ever deleted later.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// Errors below the content range mean the exchange itself broke, even if a status line had arrived.
bool isConnectionFailure(QNetworkReply::NetworkError error) {
    // In Qt's enumeration the connection and proxy errors come before ContentAccessDenied, and the
    // content, protocol and server errors come after it. So a 404 (ContentNotFoundError) does not
    // count here, and its response is returned.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

QNetworkRequest toQt(const HttpRequest& request) {
    QNetworkRequest qtRequest(request.url);
    // The method and body do not go on the QNetworkRequest. They are passed separately to
    // sendCustomRequest.
    for (const auto& [name, value] : request.headers)
        qtRequest.setRawHeader(name, value);
    return qtRequest;
}

HttpResponse fromQt(QNetworkReply& reply) {
    HttpResponse response;
    response.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    for (const auto& [name, value] : reply.rawHeaderPairs())
        response.headers.append({name, value});
    response.body = reply.readAll();
    return response;
}

} // namespace

QtHttpTransport::QtHttpTransport(Clock& clock)
    : m_clock(clock) {}

QtHttpTransport::~QtHttpTransport() {
    for (QNetworkReply* reply : m_manager.findChildren<QNetworkReply*>())
        if (reply->isRunning())
            reply->abort();
}

QCoro::Task<HttpResponse> QtHttpTransport::send(HttpRequest request, CancelToken token) {
    // Checked before sending, so an already-cancelled token never puts a request on the wire.
    token.throwIfCancelled();
    std::unique_ptr<QNetworkReply, DeleteLater> reply(
        m_manager.sendCustomRequest(toQt(request), request.method, request.body));

    enum class Abort { None, TimedOut, Cancelled, TooLarge } abort = Abort::None;
    QNetworkReply* raw = reply.get();
    ScheduleHandle timeout = m_clock.schedule(request.timeout, [raw, &abort] {
        abort = Abort::TimedOut;
        raw->abort();
    });
    Subscription cancellation = token.onCancel([raw, &abort] {
        abort = Abort::Cancelled;
        raw->abort();
    });
    // Disconnected with this frame, which the handler writes to.
    struct Connection {
        QMetaObject::Connection handle;
        ~Connection() { QObject::disconnect(handle); }
    } sizeLimit;
    if (request.maxResponseBytes > 0) {
        const qint64 limit = request.maxResponseBytes;
        sizeLimit.handle = QObject::connect(raw, &QNetworkReply::downloadProgress, raw,
                                            [raw, limit, &abort](qint64 received, qint64 total) {
                                                // total is -1 when the length is unknown, so then
                                                // only received bytes count. With a limit of 1000
                                                // and a Content-Length of 5000, the first progress
                                                // signal aborts before the body is read.
                                                if (received > limit || total > limit) {
                                                    abort = Abort::TooLarge;
                                                    raw->abort();
                                                }
                                            });
    }

    co_await raw;
    // Both are disarmed once the reply has finished, so neither can write to `abort` after this
    // frame ends, nor abort a reply that is queued for deletion.
    timeout.cancel();
    cancellation.cancel();

    if (abort == Abort::Cancelled)
        throw CancellationError();
    if (abort == Abort::TimedOut)
        throw TransportError(QStringLiteral("timed_out"));
    if (abort == Abort::TooLarge)
        throw TransportError(QStringLiteral("response_too_large"));
    // If the destructor aborts the reply, it ends with OperationCanceledError and no recorded
    // reason. Whether or not a status had arrived, it lands in the throw below as "cancelled".
    const bool answered = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (!answered || isConnectionFailure(raw->error()))
        throw TransportError(codeFor(raw->error()));
    co_return fromQt(*raw);
}

QString QtHttpTransport::codeFor(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::TimeoutError:
        return QStringLiteral("timed_out");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("network_connection_lost");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("not_connected_to_internet");
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("cannot_connect_to_host");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("cannot_find_host");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("secure_connection_failed");
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("cancelled");
    default:
        // Any error not listed is reported by its number, so an enum value of 203 gives
        // "urlerror_203".
        return QStringLiteral("urlerror_%1").arg(static_cast<int>(error));
    }
}

} // namespace parlanote
