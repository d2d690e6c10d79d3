#pragma once

#include "core/support/CancelToken.h"
#include "core/support/Clock.h"

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <qcoro/qcorotask.h>
#include <utility>

namespace parlanote {

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// Build a named request and co_await send(std::move(request)): g++ 12 mishandles aggregate temporaries
// inside a co_await expression.
struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    Duration timeout = std::chrono::seconds(60);
    // A larger answer is cut off and throws TransportError("response_too_large"); 0: no limit.
    qint64 maxResponseBytes = 0;
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;

    // The first header of that name (case-insensitive), or an empty array.
    QByteArray header(QByteArrayView name) const;
};

// Sends one HTTP request. Any answer from the server, whatever its status, is a response; a request
// that got no answer throws TransportError with a code text ("timed_out", "cannot_connect_to_host",
// ...), and a cancelled one throws CancellationError.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual QCoro::Task<HttpResponse> send(HttpRequest request, CancelToken token = {}) = 0;
};

} // namespace parlanote
