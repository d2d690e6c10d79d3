#include "platform/linux/MprisMediaPlayers.h"

#include "core/support/Logger.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <qcoro/qcorodbuspendingcall.h>
#include <qcoro/qcorotimer.h>

namespace parlanote {

namespace {
const QString busService = QStringLiteral("org.freedesktop.DBus");
const QString busPath = QStringLiteral("/org/freedesktop/DBus");
const QString playerPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString playerPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
// A player that has not answered by then is busy or hung: it is left as it is.
constexpr int callTimeoutMs = 2000;
// A player answers a request at once and says it took effect a moment later.
constexpr int settleChecks = 20;
constexpr auto settleCheckInterval = std::chrono::milliseconds(25);
} // namespace

MprisMediaPlayers::MprisMediaPlayers(QDBusConnection bus)
    : m_bus(std::move(bus)) {}

QCoro::Task<QDBusMessage> MprisMediaPlayers::call(QString service, QString path, QString interface, QString method,
                                                  QVariantList arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    const QDBusPendingCall pending = m_bus.asyncCall(message, callTimeoutMs);
    const QDBusMessage reply = co_await pending;
    co_return reply;
}

// The unique names of the connections that own a player's name.
QCoro::Task<QStringList> MprisMediaPlayers::players() {
    const QString listNames = QStringLiteral("ListNames");
    const QVariantList none;
    const QDBusMessage names = co_await call(busService, busPath, busService, listNames, none);
    QStringList owners;
    for (const QString& name : names.arguments().value(0).toStringList()) {
        if (!name.startsWith(playerPrefix))
            continue;
        const QString getNameOwner = QStringLiteral("GetNameOwner");
        const QVariantList owned{name};
        const QDBusMessage owner = co_await call(busService, busPath, busService, getNameOwner, owned);
        const QString unique = owner.arguments().value(0).toString();
        if (owner.type() == QDBusMessage::ReplyMessage && !unique.isEmpty() && !owners.contains(unique))
            owners << unique;
    }
    co_return owners;
}

QCoro::Task<QString> MprisMediaPlayers::playbackStatus(QString player) {
    const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
    const QString get = QStringLiteral("Get");
    const QVariantList which{playerInterface, QStringLiteral("PlaybackStatus")};
    const QDBusMessage reply = co_await call(player, playerPath, properties, get, which);
    co_return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
}

// Asks the player, then waits until it says it is in the state asked for; false when it does not get
// there within half a second.
QCoro::Task<bool> MprisMediaPlayers::bring(QString player, QString method, QString state) {
    const QVariantList none;
    const QDBusMessage reply = co_await call(player, playerPath, playerInterface, method, none);
    if (reply.type() != QDBusMessage::ReplyMessage)
        co_return false;
    for (int check = 0; check < settleChecks; ++check) {
        const QString status = co_await playbackStatus(player);
        if (status == state)
            co_return true;
        co_await QCoro::sleepFor(settleCheckInterval);
    }
    co_return false;
}

// Each of the players that is in state `from` is asked `method` and counts once it says `to`.
QCoro::Task<QStringList> MprisMediaPlayers::switchEach(QStringList players, QString from, QString method, QString to) {
    QStringList switched;
    for (const QString& player : players) {
        const QString status = co_await playbackStatus(player);
        if (status != from)
            continue;
        const bool done = co_await bring(player, method, to);
        if (done)
            switched << player;
    }
    co_return switched;
}

QCoro::Task<QStringList> MprisMediaPlayers::pausePlaying() {
    const QStringList all = co_await players();
    const QString playing = QStringLiteral("Playing");
    const QString pause = QStringLiteral("Pause");
    const QString paused = QStringLiteral("Paused");
    const QStringList switched = co_await switchEach(all, playing, pause, paused);
    Logger(LogCategory::Flow).info(QStringLiteral("media_paused players=%1").arg(switched.size()));
    co_return switched;
}

// A player the user started or stopped meanwhile is theirs again: only the still paused ones play.
QCoro::Task<void> MprisMediaPlayers::resume(QStringList players) {
    if (players.isEmpty())
        co_return;
    const QString paused = QStringLiteral("Paused");
    const QString play = QStringLiteral("Play");
    const QString playing = QStringLiteral("Playing");
    const QStringList resumed = co_await switchEach(players, paused, play, playing);
    Logger(LogCategory::Flow).info(QStringLiteral("media_resumed players=%1").arg(resumed.size()));
}

} // namespace parlanote
