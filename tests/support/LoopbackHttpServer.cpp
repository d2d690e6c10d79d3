/*
 * Runs an httplib server on a loopback port with its own listening thread, sending every request
 * of the five registered methods to one handler that records it and picks an answer under a single
 * mutex. The answer comes from the responder if one is set, else a route for the path, else the
 * queued script, else the default. The setters change that shared state under the same mutex, so
 * tests may call them while requests are served.
 */
#include "support/LoopbackHttpServer.h"

#include <QTcpServer>
#include <httplib.h>
#include <stdexcept>

namespace parlanote::test {

// Names match case-insensitively and the first match wins; an absent header and one sent empty
// both give an empty array.
QByteArray LoopbackHttpServer::Received::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

LoopbackHttpServer::LoopbackHttpServer()
    : m_server(std::make_unique<httplib::Server>()) {
    // Every method and path goes to one handler (the body is read before it runs).
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        Received received{QByteArray::fromStdString(request.method),
                          QByteArray::fromStdString(request.path),
                          {},
                          {},
                          QByteArray::fromStdString(request.body)};
        for (const auto& [name, value] : request.headers)
            received.headers.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value)});
        for (const auto& [name, value] : request.params)
            received.query += QByteArray(received.query.isEmpty() ? "" : "&") + name.c_str() + '=' + value.c_str();

        Answer answer;
        {
            // The responder and next() run with this lock held, so a responder must not call the
            // server's setters or received(), which take the same non-recursive mutex.
            std::unique_lock lock(m_mutex);
            m_received.append(received);
            answer = m_responder ? m_responder(received) : next(received.path);
            // A delayed answer is cut short when the server stops.
            m_stopping.wait_for(lock, answer.delay, [this] { return m_stopped; });
        }
        response.status = answer.status;
        for (const auto& [name, value] : answer.headers)
            response.set_header(name.toStdString(), value.toStdString());
        if (answer.dropConnection)
            response.set_content_provider(1024, answer.contentType.toStdString(),
                                          [](size_t, size_t, httplib::DataSink&) { return false; });
        else
            response.set_content(answer.body.toStdString(), answer.contentType.toStdString());
    };
    const std::string anyPath = ".*";
    m_server->Get(anyPath, handler);
    m_server->Post(anyPath, handler);
    m_server->Put(anyPath, handler);
    m_server->Patch(anyPath, handler);
    m_server->Delete(anyPath, handler);
    // Binding before listening fixes the port during construction, so url() and port() are valid
    // at once; a non-positive result means no port could be bound.
    const int port = m_server->bind_to_any_port("127.0.0.1");
    if (port <= 0)
        throw std::runtime_error("loopback server could not bind");
    m_port = static_cast<quint16>(port);
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        std::lock_guard lock(m_mutex);
        // m_stopped is set under the mutex before notify_all, so a delayed handler cannot miss the
        // wakeup and sleep out its whole delay before stop() and join().
        m_stopped = true;
    }
    m_stopping.notify_all();
    m_server->stop();
    m_thread.join();
}

void LoopbackHttpServer::enqueue(Answer answer) {
    std::lock_guard lock(m_mutex);
    m_script.enqueue(std::move(answer));
}

void LoopbackHttpServer::setDefault(Answer answer) {
    std::lock_guard lock(m_mutex);
    m_default = std::move(answer);
}

QUrl LoopbackHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

QList<LoopbackHttpServer::Received> LoopbackHttpServer::received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

void LoopbackHttpServer::setRoute(const QByteArray& path, Answer answer) {
    std::lock_guard lock(m_mutex);
    m_routes.insert(path, std::move(answer));
}

void LoopbackHttpServer::setResponder(std::function<Answer(const Received&)> responder) {
    std::lock_guard lock(m_mutex);
    m_responder = std::move(responder);
}

// Runs only with m_mutex held. A route is never used up, while script answers serve once each in
// order: with two enqueued, the third unrouted request gets m_default, which is a 200 with an
// empty JSON body unless setDefault changed it.
LoopbackHttpServer::Answer LoopbackHttpServer::next(const QByteArray& path) {
    if (const auto route = m_routes.constFind(path); route != m_routes.cend())
        return *route;
    return m_script.isEmpty() ? m_default : m_script.dequeue();
}

quint16 LoopbackHttpServer::closedPort() {
    // Port 0 asks the system for a free ephemeral port; closing the probe leaves nothing listening
    // on it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace parlanote::test
