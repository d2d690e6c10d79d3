#include "app/SingleInstance.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <optional>

namespace parlanote {

namespace {

constexpr int connectTimeoutMs = 1000;

// Waits for one line until the deadline; nothing when none came.
std::optional<QString> readLine(QLocalSocket& socket, const QDeadlineTimer& deadline) {
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            return std::nullopt;
    }
    return QString::fromUtf8(socket.readLine()).trimmed();
}

// Refused or missing: nobody listens. Anything else (a full backlog, a time-out): somebody does.
bool nobodyListens(const QLocalSocket& socket) {
    return socket.error() == QLocalSocket::ConnectionRefusedError ||
           socket.error() == QLocalSocket::ServerNotFoundError;
}

bool somebodyListens(const QString& socketPath) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    return socket.waitForConnected(connectTimeoutMs) || !nobodyListens(socket);
}

bool writeAll(QLocalSocket& socket, const QByteArray& data, const QDeadlineTimer& deadline) {
    socket.write(data);
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    return true;
}

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath)) {}

SingleInstance::~SingleInstance() = default;

SingleInstance::Handover SingleInstance::handOver(const QString& socketPath, const QStringList& arguments,
                                                  QString* reply, std::chrono::milliseconds wait) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(connectTimeoutMs)) {
        return nobodyListens(socket) ? Handover::noInstance : Handover::unanswered;
    }
    const QDeadlineTimer deadline(wait);
    const QByteArray message = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    if (message.size() >= maxMessageBytes || !writeAll(socket, message + '\n', deadline))
        return Handover::unanswered;
    // The running instance answers "ok" once it took the message, then a line (maybe empty) about what it
    // did with it.
    if (readLine(socket, deadline) != QStringLiteral("ok"))
        return Handover::unanswered;
    const std::optional<QString> answer = readLine(socket, deadline);
    if (reply)
        *reply = answer.value_or(QString());
    return Handover::delivered;
}

SingleInstance::Handover SingleInstance::claimOrHandOver(const QStringList& arguments, std::chrono::milliseconds wait) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Handover handover = handOver(m_socketPath, arguments, nullptr, wait);
        if (handover != Handover::noInstance)
            return handover;
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        if (m_server->listen(m_socketPath))
            break;
        delete std::exchange(m_server, nullptr);
        // Nobody listens but the name is taken: a killed instance's socket, or a launch at the same
        // instant that is just starting to listen. Look again, then clear it only if still nobody listens.
        QThread::msleep(100);
        if (attempt == 1 && !somebodyListens(m_socketPath))
            QLocalServer::removeServer(m_socketPath);
    }
    if (!m_server)
        return Handover::unanswered;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return Handover::noInstance;
}

void SingleInstance::stopListening() {
    if (m_server)
        delete std::exchange(m_server, nullptr); // closing removes the socket's name
}

// A message is one line of JSON: an array of strings. It is answered "ok" once it was read whole and
// understood, before it is acted on; anything else is refused with "error".
void SingleInstance::readFrom(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() >= maxMessageBytes) {
            socket->write("error too_long\n");
            socket->disconnectFromServer();
        }
        return;
    }
    const QJsonDocument message = QJsonDocument::fromJson(socket->readLine(maxMessageBytes));
    if (!message.isArray()) {
        socket->write("error not_understood\n");
        socket->disconnectFromServer();
        return;
    }
    socket->write("ok\n");
    QStringList arguments;
    for (const QJsonValue& value : message.array())
        arguments.append(value.toString());
    QString reply = onArguments ? onArguments(arguments) : QString();
    reply.replace(u'\n', u' ');
    socket->write(reply.toUtf8() + '\n');
    socket->flush();
}

} // namespace parlanote
