#pragma once

#include "core/system/MediaPlayers.h"

#include <QDBusConnection>

namespace parlanote {

// The session bus's MPRIS players. A player is known by its connection's unique name, so one that quits
// and starts again meanwhile is a new player, not one of ours. Every call is asynchronous and bounded, and
// a request counts once the player says it took effect: a resume that follows a pause at once finds the
// player paused.
class MprisMediaPlayers final : public MediaPlayers {
public:
    explicit MprisMediaPlayers(QDBusConnection bus = QDBusConnection::sessionBus());

    QCoro::Task<QStringList> pausePlaying() override;
    QCoro::Task<void> resume(QStringList players) override;

private:
    QCoro::Task<QDBusMessage> call(QString service, QString path, QString interface, QString method,
                                   QVariantList arguments);
    QCoro::Task<QString> playbackStatus(QString player);
    QCoro::Task<bool> bring(QString player, QString method, QString state);
    QCoro::Task<QStringList> switchEach(QStringList players, QString from, QString method, QString to);
    QCoro::Task<QStringList> players();

    QDBusConnection m_bus;
};

} // namespace parlanote
