#pragma once

#include <QObject>
#include <QStringList>
#include <chrono>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace parlanote {

// One Parlanote per user: the first launch listens on a private local socket; later launches hand their
// arguments (control commands, callback URLs, of any length up to maxMessageBytes) to it and exit. A
// live instance's socket is never taken over, however slowly it answers; only a socket nobody listens on
// any more (its instance was killed) is replaced.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 maxMessageBytes = qint64(4) << 20;
    static constexpr std::chrono::milliseconds answerWait = std::chrono::seconds(30);

    enum class Handover {
        delivered,  // the running instance took the arguments
        noInstance, // nobody listens: this launch may become the instance
        unanswered, // an instance is there but did not take them (busy past the wait, or refused them)
    };

    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Listens as the one instance, unless another is running: then the arguments go to it (or it did not
    // answer) and this returns how the hand-over went. Handles a socket left by a killed instance and
    // two launches at the same instant.
    Handover claimOrHandOver(const QStringList& arguments, std::chrono::milliseconds wait = answerWait);
    bool isListening() const { return m_server != nullptr; }
    // Gives up being the instance while this process ends: a launch from now on (the updated program
    // started in its place) becomes the instance at once, instead of handing over to one that will not
    // answer.
    void stopListening();

    // Called with the arguments another launch handed over; returns a line for that launch to print
    // (empty for none).
    std::function<QString(const QStringList&)> onArguments;

    // Hands the arguments to the running instance; reply gets the line it answered with.
    static Handover handOver(const QString& socketPath, const QStringList& arguments, QString* reply = nullptr,
                             std::chrono::milliseconds wait = answerWait);

private:
    void readFrom(QLocalSocket* socket);

    QString m_socketPath;
    QLocalServer* m_server = nullptr;
};

} // namespace parlanote
