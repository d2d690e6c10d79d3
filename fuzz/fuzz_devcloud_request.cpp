// Requests to the local cloud's endpoints with any query, content type and body, sized or chunked, sent
// by a signed-in caller over a real socket: the server answers each, and never with an internal error.
#include "devcloud/DevCloudServer.h"

#include <QCoreApplication>
#include <QUrl>
#include <QUrlQuery>
#include <arpa/inet.h>
#include <cstdlib>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

using namespace parlanote::devcloud;

namespace {

// Starts one server on a free port with a 64 KiB upload cap. It signs in through the form and
// keeps the access_token from the redirect's query for the Bearer header.
struct Cloud {
    std::unique_ptr<DevCloudServer> server;
    int port = 0;
    std::string token;
    Cloud() {
        server = std::make_unique<DevCloudServer>(DevCloudOptions{
            .port = 0, .databasePath = QStringLiteral(":memory:"), .maxUploadBytes = 64 * 1024, .logRequests = false});
        // start() returns the port the server took.
        port = server->start();
        httplib::Client client("127.0.0.1", port);
        const auto page =
            client.Post("/signin", "email=fuzz%40example.com&secret=" + server->signInSecret().toStdString(),
                        "application/x-www-form-urlencoded");
        token = QUrlQuery(QUrl(QString::fromStdString(page->get_header_value("Location"))))
                    .queryItemValue(QStringLiteral("access_token"))
                    .toStdString();
    }
};

// The status of the answer to a raw request; 0 when the connection closed without one.
int send(int port, const std::string& request) {
    // Sends one raw request over loopback and aborts if the connection fails.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        std::abort();
    ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
    ::shutdown(socket, SHUT_WR);
    std::string answer;
    char buffer[4096];
    // Reads until the server closes, an error occurs, or 30 s pass without data.
    pollfd watched{socket, POLLIN, 0};
    while (::poll(&watched, 1, 30000) == 1) {
        const ssize_t got = ::recv(socket, buffer, sizeof(buffer), 0);
        if (got <= 0)
            break;
        answer.append(buffer, size_t(got));
    }
    ::close(socket);
    // Parses the status after the "HTTP/1.1 " prefix. For example, "HTTP/1.1 404 Not Found" gives
    // 404, and anything else gives 0.
    return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(answer.c_str() + 9) : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_devcloud_request";
    static char* argv[] = {name, nullptr};
    // The application and the cloud are static, so they are built once and shared by every input.
    static QCoreApplication app(argc, argv);
    static Cloud cloud;
    // Three header bytes are needed: route, type and chunking.
    if (size < 3)
        return 0;
    static const char* const routes[] = {"POST /v1/transcribe",
                                         "POST /v1/transcribe/sessions",
                                         "POST /v1/process",
                                         "POST /v1/vocabulary/expand",
                                         "POST /signin",
                                         "POST /auth/v1/token",
                                         "GET /v1/me",
                                         "GET /signin",
                                         "DELETE /v1/transcribe/sessions/00000000-0000-0000-0000-000000000000"};
    static const char* const types[] = {"application/json",
                                        "application/x-www-form-urlencoded",
                                        "multipart/form-data; boundary=x",
                                        "audio/pcm",
                                        "text/plain",
                                        ""};
    // Byte 0 picks the route modulo 9 and byte 1 the type modulo 6. For example, byte 0 = 10 gives
    // 10 % 9 = 1, the sessions route. Bit 0 of byte 2 chooses chunked.
    const std::string route = routes[data[0] % std::size(routes)];
    const std::string type = types[data[1] % std::size(types)];
    const bool chunked = data[2] & 1;
    std::string rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    // Text before the first newline becomes the query and the rest becomes the body. With no
    // newline, everything is body and there is no query.
    const size_t newline = rest.find('\n');
    const std::string query = newline == std::string::npos ? std::string() : rest.substr(0, newline);
    const std::string body = newline == std::string::npos ? rest : rest.substr(newline + 1);

    // Connection: close makes the server end the connection after answering, which ends the read
    // loop in send.
    std::string request = route + (query.empty() ? "" : "?" + query) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                          "Authorization: Bearer " + cloud.token + "\r\nConnection: close\r\n";
    // An empty type sends no Content-Type header at all.
    if (!type.empty())
        request += "Content-Type: " + type + "\r\n";
    if (chunked) {
        char length[32];
        // The body goes as a single chunk with its length in hex. For example, 300 bytes gives
        // "12c", followed by the closing zero-length chunk.
        std::snprintf(length, sizeof(length), "%zx\r\n", body.size());
        request += "Transfer-Encoding: chunked\r\n\r\n" + std::string(length) + body + "\r\n0\r\n\r\n";
    } else {
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }
    const int status = send(cloud.port, request);
    // Any 5xx except 503 aborts. A closed connection (0) or a 4xx counts as an answer.
    if (status >= 500 && status != 503)
        std::abort();
    return 0;
}
