/*
 * Plays scripted HTTP replies. send records the request and takes the next reply. It may then wait
 * on the clock or wait for cancellation, and finally throws a transport error or returns the
 * response. The awaiter lets a hanging reply end only through its cancel token.
 */
#include "support/FakeHttpTransport.h"

#include "core/support/TransportError.h"

#include <coroutine>
#include <stdexcept>

namespace parlanote::test {

namespace {

// Suspends until the token is cancelled.
class CancellationAwaiter {
public:
    explicit CancellationAwaiter(CancelToken token)
        : m_token(std::move(token)) {}
    // When the token is already cancelled, the coroutine does not suspend at all.
    bool await_ready() const { return m_token.isCancelled(); }
    void await_suspend(std::coroutine_handle<> awaiting) {
        // Resumes the sending coroutine from inside the cancel callback; await_resume drops the
        // subscription afterwards.
        m_subscription = m_token.onCancel([awaiting] { awaiting.resume(); });
    }
    void await_resume() { m_subscription.cancel(); }

private:
    CancelToken m_token;
    Subscription m_subscription;
};

} // namespace

FakeHttpTransport::Reply FakeHttpTransport::Reply::status(int status, QByteArray body, HttpHeaders headers) {
    Reply reply;
    reply.response = HttpResponse{status, std::move(headers), std::move(body)};
    return reply;
}

FakeHttpTransport::Reply FakeHttpTransport::Reply::failure(QString code) {
    Reply reply;
    reply.failureCode = std::move(code);
    return reply;
}

FakeHttpTransport::Reply FakeHttpTransport::Reply::hang() {
    Reply reply;
    reply.hangs = true;
    return reply;
}

FakeHttpTransport::Reply FakeHttpTransport::Reply::after(Duration delay) const {
    Reply copy = *this;
    copy.delay = delay;
    return copy;
}

FakeHttpTransport::Reply FakeHttpTransport::next(const HttpRequest& request) {
    // Queued replies come first, even when a handler is set.
    if (!m_queue.isEmpty())
        return m_queue.dequeue();
    if (m_handler)
        return m_handler(request);
    return Reply::failure(QStringLiteral("no_scripted_reply"));
}

QCoro::Task<HttpResponse> FakeHttpTransport::send(HttpRequest request, CancelToken token) {
    // Checked before recording, so a request cancelled beforehand does not appear in requests().
    token.throwIfCancelled();
    m_requests.append(request);
    const Reply reply = next(request);
    if (reply.delay > Duration::zero()) {
        if (!m_clock)
            throw std::logic_error("a delayed reply needs a clock");
        co_await m_clock->sleep(reply.delay, token);
    }
    if (reply.hangs)
        co_await CancellationAwaiter(token);
    // Checked again after waiting, so a cancellation that came during a delay or a hang throws
    // instead of answering.
    token.throwIfCancelled();
    if (!reply.failureCode.isEmpty())
        throw TransportError(reply.failureCode);
    co_return *reply.response;
}

} // namespace parlanote::test
