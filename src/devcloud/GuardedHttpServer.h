#pragma once

#include <chrono>
#include <condition_variable>
#include <httplib.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace parlanote::devcloud {

// An HTTP server whose workers cannot be held by slow or numerous connections: a request's headers must
// arrive within a deadline and its body within another (a connection that trickles a byte now and then
// is cut), and a remote address may hold only a few connections at once. Loopback callers are this
// user's own programs and are not capped.
class GuardedHttpServer : public httplib::Server {
public:
    struct Limits {
        int workers = 32;
        std::chrono::milliseconds headers{5000};
        std::chrono::milliseconds body{60000};
        int connectionsPerRemoteAddress = 8;
    };

    explicit GuardedHttpServer(Limits limits);
    ~GuardedHttpServer() override;
    // After binding: connections are told from others by the port they were accepted on, and the
    // backlog is made long enough that a burst of connections does not turn new ones away.
    void bound(int port);

    // Called on the worker serving a request: when its headers have been read, when its body has, and
    // when its response has been written (the next request on the connection starts then).
    static void headersRead();
    static void bodyRead();
    static void responded();

private:
    class Queue;
    enum class Phase { headers, body, handling };
    struct Connection {
        int socket = -1;
        int watchedSocket = -1; // a duplicate: the original may be closed and its number reused
        std::string address;
        Phase phase = Phase::headers;
        std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
    };
    std::shared_ptr<Connection> accepted();
    void closed(const std::shared_ptr<Connection>& connection);
    void enter(Phase phase);
    void watch();

    Limits m_limits;
    int m_port = -1;
    int m_listeningSocket = -1;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::set<std::shared_ptr<Connection>> m_connections;
    std::map<std::string, int> m_perAddress;
    bool m_stopping = false;
    std::thread m_watchdog;
};

} // namespace parlanote::devcloud
