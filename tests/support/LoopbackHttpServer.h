#pragma once

#include "core/system/HttpTransport.h"

#include <QHash>
#include <QQueue>
#include <QUrl>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
}

namespace parlanote::test {

// A real HTTP server on 127.0.0.1 (an ephemeral port, its own threads) answering from a script: each
// request takes the next scripted answer, or the default one when the script is used up.
class LoopbackHttpServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        HttpHeaders headers;
        std::chrono::milliseconds delay{0};
        // Sends the status line and headers, then closes the connection mid-body.
        bool dropConnection = false;
    };
    struct Received {
        QByteArray method;
        QByteArray path;
        QByteArray query;
        HttpHeaders headers;
        QByteArray body;
        QByteArray header(QByteArrayView name) const;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();

    void enqueue(Answer answer);
    void setDefault(Answer answer);
    // Every request for this path gets this answer, ahead of the script.
    void setRoute(const QByteArray& path, Answer answer);
    // Every request gets what this makes of it, ahead of routes and script (called on a server thread).
    void setResponder(std::function<Answer(const Received&)> responder);
    QUrl url(const QString& path = QStringLiteral("/")) const;
    quint16 port() const { return m_port; }
    QList<Received> received() const;

    // A loopback port on which nothing listens.
    static quint16 closedPort();

private:
    Answer next(const QByteArray& path);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    quint16 m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_stopping;
    bool m_stopped = false;
    QQueue<Answer> m_script;
    Answer m_default;
    QList<Received> m_received;
    QHash<QByteArray, Answer> m_routes;
    std::function<Answer(const Received&)> m_responder;
};

} // namespace parlanote::test
