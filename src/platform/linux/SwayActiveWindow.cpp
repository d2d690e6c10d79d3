/*
 * Finds the window sway has focused. identify() connects to the socket named in $SWAYSOCK and
 * sends one get_tree request. It gathers bytes until SwayIpc::takeReply yields a complete reply,
 * then hands the parsed tree to focusedIn(), which walks it with findFocused and collects the
 * window's names and process. A failed connection, a late answer or an unparsable reply each end
 * in an empty Identity.
 */
#include "platform/linux/SwayActiveWindow.h"

#include "platform/linux/ProcessNames.h"
#include "platform/linux/SwayIpc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <qcoro/qcorolocalsocket.h>

namespace parlanote {

namespace {

// The search is depth-first, with tiled children before floating ones; the first node marked
// focused is returned whole, so a focused container ends the search before its children are
// reached.
std::optional<QJsonObject> findFocused(const QJsonObject& node) {
    if (node.value(QStringLiteral("focused")).toBool())
        return node;
    for (const char* key : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(QLatin1String(key)).toArray()) {
            if (auto found = findFocused(child.toObject()))
                return found;
        }
    }
    return std::nullopt;
}

} // namespace

bool SwayActiveWindow::isAvailable() {
    return !qEnvironmentVariableIsEmpty("SWAYSOCK");
}

ActiveWindow::Identity SwayActiveWindow::focusedIn(const QJsonObject& tree) {
    Identity identity;
    const std::optional<QJsonObject> node = findFocused(tree);
    if (!node)
        return identity;
    identity.addName(node->value(QStringLiteral("app_id")).toString());
    const QJsonObject x11 = node->value(QStringLiteral("window_properties")).toObject();
    identity.addName(x11.value(QStringLiteral("class")).toString());
    identity.addName(x11.value(QStringLiteral("instance")).toString());
    // A node without a pid gives 0 from toInteger.
    identity.processId = node->value(QStringLiteral("pid")).toInteger();
    identity.addName(ProcessNames::executable(identity.processId));
    return identity;
}

QCoro::Task<ActiveWindow::Identity> SwayActiveWindow::identify() {
    QLocalSocket socket;
    const QString path = qEnvironmentVariable("SWAYSOCK");
    const bool connected =
        co_await qCoro(socket).connectToServer(path, QIODevice::ReadWrite, std::chrono::milliseconds(answerLimitMs));
    if (!connected)
        co_return Identity{};
    socket.write(SwayIpc::message(SwayIpc::getTree));
    QByteArray buffer;
    // The read gets its own deadline after the connection, so the whole call can take up to twice
    // answerLimitMs, 600 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(answerLimitMs);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The limit is at least 1 ms so that a deadline passed between the loop test and here
        // still waits with a positive limit.
        buffer += co_await qCoro(socket).readAll(std::max(left, std::chrono::milliseconds(1)));
        if (const std::optional<QByteArray> reply = SwayIpc::takeReply(buffer))
            co_return focusedIn(QJsonDocument::fromJson(*reply).object());
        // A closed connection brings no more bytes, so the loop stops without waiting out the
        // deadline.
        if (socket.state() != QLocalSocket::ConnectedState)
            break;
    }
    co_return Identity{};
}

} // namespace parlanote
