#include "devcloud/GuardedHttpServer.h"

#include <QDir>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace parlanote::devcloud {

namespace {

thread_local GuardedHttpServer* servingServer = nullptr;

struct Endpoint {
    std::string address;
    int port = -1;
};

Endpoint endpointOf(int socket, bool peer) {
    sockaddr_storage storage{};
    socklen_t size = sizeof(storage);
    auto* address = reinterpret_cast<sockaddr*>(&storage);
    if ((peer ? getpeername(socket, address, &size) : getsockname(socket, address, &size)) != 0)
        return {};
    char text[INET6_ADDRSTRLEN] = {};
    if (storage.ss_family == AF_INET) {
        const auto* ipv4 = reinterpret_cast<sockaddr_in*>(&storage);
        inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof(text));
        return {text, ntohs(ipv4->sin_port)};
    }
    if (storage.ss_family == AF_INET6) {
        const auto* ipv6 = reinterpret_cast<sockaddr_in6*>(&storage);
        inet_ntop(AF_INET6, &ipv6->sin6_addr, text, sizeof(text));
        return {text, ntohs(ipv6->sin6_port)};
    }
    return {};
}

bool isLoopback(const std::string& address) {
    return address.rfind("127.", 0) == 0 || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
}

} // namespace

// The server's task queue: it learns of each connection as it is accepted, and runs it on a worker that
// reports the request's phases to the watchdog.
class GuardedHttpServer::Queue : public httplib::TaskQueue {
public:
    Queue(GuardedHttpServer& server, int workers)
        : m_server(server)
        , m_pool(std::size_t(workers)) {}
    void enqueue(std::function<void()> serve) override {
        std::shared_ptr<Connection> connection = m_server.accepted();
        m_pool.enqueue([this, connection, serve = std::move(serve)] {
            servingServer = connection ? &m_server : nullptr;
            thisConnection = connection.get();
            serve();
            servingServer = nullptr;
            thisConnection = nullptr;
            if (connection)
                m_server.closed(connection);
        });
    }
    void shutdown() override { m_pool.shutdown(); }
    static thread_local Connection* thisConnection;

private:
    GuardedHttpServer& m_server;
    httplib::ThreadPool m_pool;
};

thread_local GuardedHttpServer::Connection* GuardedHttpServer::Queue::thisConnection = nullptr;

GuardedHttpServer::GuardedHttpServer(Limits limits)
    : m_limits(limits)
    , m_watchdog([this] { watch(); }) {
    new_task_queue = [this] { return new Queue(*this, m_limits.workers); };
    set_socket_options([this](socket_t socket) {
        httplib::default_socket_options(socket);
        m_listeningSocket = socket;
    });
}

void GuardedHttpServer::bound(int port) {
    m_port = port;
    // The library listens with a backlog of 5; listening again only lengthens it.
    if (port > 0 && m_listeningSocket >= 0)
        ::listen(m_listeningSocket, SOMAXCONN);
}

GuardedHttpServer::~GuardedHttpServer() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_watchdog.join();
}

// Called on the accepting thread right after accept(): the one connected socket on our port that is not
// known yet is the new connection. The library does not hand the socket over, so it is found this way.
std::shared_ptr<GuardedHttpServer::Connection> GuardedHttpServer::accepted() {
    std::lock_guard lock(m_mutex);
    std::set<int> known;
    for (const auto& connection : m_connections) {
        known.insert(connection->socket);
        known.insert(connection->watchedSocket);
    }
    std::vector<int> fresh;
    for (const QString& entry : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System)) {
        const int socket = entry.toInt();
        if (!known.contains(socket) && endpointOf(socket, false).port == m_port && endpointOf(socket, true).port > 0)
            fresh.push_back(socket);
    }
    if (fresh.size() != 1)
        return nullptr; // a number reused at this very moment: serve it unguarded rather than guess
    auto connection = std::make_shared<Connection>();
    connection->socket = fresh.front();
    connection->address = endpointOf(connection->socket, true).address;
    if (!isLoopback(connection->address) && ++m_perAddress[connection->address] > m_limits.connectionsPerRemoteAddress)
        ::shutdown(connection->socket, SHUT_RDWR); // served as a closed connection: over this address's share
    connection->watchedSocket = ::dup(connection->socket);
    m_connections.insert(connection);
    return connection;
}

void GuardedHttpServer::closed(const std::shared_ptr<Connection>& connection) {
    std::lock_guard lock(m_mutex);
    m_connections.erase(connection);
    if (!isLoopback(connection->address) && --m_perAddress[connection->address] <= 0)
        m_perAddress.erase(connection->address);
    if (connection->watchedSocket >= 0)
        ::close(connection->watchedSocket);
}

void GuardedHttpServer::enter(Phase phase) {
    std::lock_guard lock(m_mutex);
    if (Connection* connection = Queue::thisConnection) {
        connection->phase = phase;
        connection->since = std::chrono::steady_clock::now();
    }
}

void GuardedHttpServer::headersRead() {
    if (servingServer)
        servingServer->enter(Phase::body);
}

void GuardedHttpServer::bodyRead() {
    if (servingServer)
        servingServer->enter(Phase::handling);
}

void GuardedHttpServer::responded() {
    if (servingServer)
        servingServer->enter(Phase::headers);
}

// Cutting a late connection makes its worker's blocked read return at once; the worker then closes it.
void GuardedHttpServer::watch() {
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(200), [this] { return m_stopping; })) {
        const auto now = std::chrono::steady_clock::now();
        for (const auto& connection : m_connections) {
            const auto limit = connection->phase == Phase::headers ? m_limits.headers : m_limits.body;
            if (connection->phase != Phase::handling && now - connection->since > limit) {
                ::shutdown(connection->watchedSocket, SHUT_RDWR);
                connection->phase = Phase::handling; // cut once
            }
        }
    }
}

} // namespace parlanote::devcloud
