#pragma once

#include "core/system/HttpTransport.h"

#include <QQueue>
#include <functional>
#include <optional>

namespace parlanote::test {

// An HttpTransport that answers from a script and records every request. Replies are taken in order
// from the queue; when it is empty the handler (if any) answers; otherwise the request fails with
// TransportError("no_scripted_reply").
class FakeHttpTransport final : public HttpTransport {
public:
    struct Reply {
        static Reply status(int status, QByteArray body = {}, HttpHeaders headers = {});
        static Reply failure(QString code);
        // Never answers; the request ends only when its token is cancelled.
        static Reply hang();
        // The same reply, given after delay on the transport's clock (needs a clock).
        Reply after(Duration delay) const;

        std::optional<HttpResponse> response;
        QString failureCode;
        bool hangs = false;
        Duration delay{0};
    };

    explicit FakeHttpTransport(Clock* clock = nullptr)
        : m_clock(clock) {}

    QCoro::Task<HttpResponse> send(HttpRequest request, CancelToken token = {}) override;

    void enqueue(Reply reply) { m_queue.enqueue(std::move(reply)); }
    void setHandler(std::function<Reply(const HttpRequest&)> handler) { m_handler = std::move(handler); }
    const QList<HttpRequest>& requests() const { return m_requests; }
    int pendingReplies() const { return static_cast<int>(m_queue.size()); }

private:
    Reply next(const HttpRequest& request);

    Clock* m_clock;
    QQueue<Reply> m_queue;
    std::function<Reply(const HttpRequest&)> m_handler;
    QList<HttpRequest> m_requests;
};

} // namespace parlanote::test
