#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

namespace parlanote::test {

// The unique names of the session bus's players.
inline QStringList mprisPlayers() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    QStringList owners;
    for (const QString& name : bus->registeredServiceNames().value())
        if (name.startsWith("org.mpris.MediaPlayer2."))
            owners << bus->serviceOwner(name).value();
    return owners;
}

// Plain messages: an interface object would introspect the player first.
inline QDBusMessage callPlayer(const QString& player, const QString& interface, const QString& method,
                               const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(player, "/org/mpris/MediaPlayer2", interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 5000);
}

inline QString playbackStatus(const QString& player) {
    const QDBusMessage status = callPlayer(player, "org.freedesktop.DBus.Properties", "Get",
                                           {"org.mpris.MediaPlayer2.Player", "PlaybackStatus"});
    if (status.type() != QDBusMessage::ReplyMessage)
        return "gone";
    return status.arguments().value(0).value<QDBusVariant>().variant().toString();
}

inline void tellPlayer(const QString& player, const QString& method) {
    callPlayer(player, "org.mpris.MediaPlayer2.Player", method);
}

// mpv looping a sound file, playing or paused, into an audio output (none by default), without a picture;
// known by its unique bus name.
class MprisPlayer {
public:
    MprisPlayer(const QString& file, bool playing, const QString& audioOutput = "null") {
        const QStringList before = mprisPlayers();
        m_process.start("mpv", {"--no-config", "--script=/usr/lib/mpv-mpris/mpris.so", "--ao=" + audioOutput,
                                "--vo=null", "--loop-file=inf", playing ? "--pause=no" : "--pause=yes", file});
        const QString expected = playing ? "Playing" : "Paused";
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && (m_name.isEmpty() || playbackStatus(m_name) != expected)) {
            for (const QString& player : mprisPlayers())
                if (!before.contains(player))
                    m_name = player;
            QTest::qWait(20);
        }
    }
    ~MprisPlayer() { quit(); }
    void quit() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Its unique bus name; empty when it never came up as asked.
    const QString& name() const { return m_name; }

private:
    QProcess m_process;
    QString m_name;
};

} // namespace parlanote::test
