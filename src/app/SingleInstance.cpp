#include "app/SingleInstance.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <optional>

namespace parlanote {

namespace {
constexpr int connectTimeoutMs = 1000;
constexpr qint64 maxMessageBytes = 64 * 1024;
} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::forward(const QString& socketPath, const QStringList& arguments, QString* reply) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    socket.write(QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact) + '\n');
    if (!socket.waitForBytesWritten(connectTimeoutMs))
        return false;
    // The running instance answers "ok" once it took the message, then a line (maybe empty) about what it
    // did with it.
    const auto readLine = [&socket]() -> std::optional<QString> {
        while (!socket.canReadLine())
            if (!socket.waitForReadyRead(connectTimeoutMs * 5))
                return std::nullopt;
        return QString::fromUtf8(socket.readLine()).trimmed();
    };
    if (readLine() != QStringLiteral("ok"))
        return false;
    const auto answer = readLine();
    if (reply)
        *reply = answer.value_or(QString());
    return true;
}

bool SingleInstance::claimOrForward(const QStringList& arguments) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (forward(m_socketPath, arguments))
            return false;
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        if (m_server->listen(m_socketPath))
            break;
        delete std::exchange(m_server, nullptr);
        // Nobody answered but the name is taken: a killed instance's socket, or a launch at the same
        // instant that is just starting to listen. Try again, then clear what is left.
        QThread::msleep(100);
        if (attempt == 1)
            QLocalServer::removeServer(m_socketPath);
    }
    if (!m_server)
        return false;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}

void SingleInstance::readFrom(QLocalSocket* socket) {
    if (socket->bytesAvailable() > maxMessageBytes) {
        socket->abort();
        return;
    }
    if (!socket->canReadLine())
        return;
    const QJsonDocument message = QJsonDocument::fromJson(socket->readLine());
    socket->write("ok\n");
    QString reply;
    if (message.isArray() && onArguments) {
        QStringList arguments;
        for (const QJsonValue& value : message.array())
            arguments.append(value.toString());
        reply = onArguments(arguments);
    }
    reply.replace(u'\n', u' ');
    socket->write(reply.toUtf8() + '\n');
    socket->flush();
}

} // namespace parlanote
