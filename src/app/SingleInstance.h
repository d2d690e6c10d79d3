#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace parlanote {

// One Parlanote per user: the first launch listens on a private local socket; later launches hand their
// arguments (control commands, callback URLs) to it and exit at once.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the one instance (now listening); false when the arguments went to the
    // running one. Handles a socket left by a killed instance and two launches at the same instant.
    bool claimOrForward(const QStringList& arguments);

    // Called with the arguments another launch handed over; returns a line for that launch to print
    // (empty for none).
    std::function<QString(const QStringList&)> onArguments;

    // Hands the arguments to the running instance; reply gets the line it answered with.
    static bool forward(const QString& socketPath, const QStringList& arguments, QString* reply = nullptr);

private:
    void readFrom(QLocalSocket* socket);

    QString m_socketPath;
    QLocalServer* m_server = nullptr;
};

} // namespace parlanote
