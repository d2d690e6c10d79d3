#pragma once

#include "core/system/HttpTransport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace parlanote {

// HttpTransport on Qt Network. The time-out covers the whole request and runs on the given clock.
// Main thread only.
class QtHttpTransport final : public HttpTransport {
public:
    explicit QtHttpTransport(Clock& clock);
    // Requests still on the wire end now, as cancelled, so that nobody waits on a transport that is gone.
    ~QtHttpTransport() override;

    QCoro::Task<HttpResponse> send(HttpRequest request, CancelToken token = {}) override;

    // The code text for a request that failed without an HTTP answer.
    static QString codeFor(QNetworkReply::NetworkError error);

private:
    Clock& m_clock;
    QNetworkAccessManager m_manager;
};

} // namespace parlanote
