// Real players (mpv with its MPRIS plugin) on a private session bus: only what played is paused, and only
// what is still paused plays again.
#include "platform/linux/MprisMediaPlayers.h"
#include "support/TaskRunner.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace parlanote;
using namespace parlanote::test;

namespace {

// The unique names of the session bus's players.
QStringList players() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    QStringList owners;
    for (const QString& name : bus->registeredServiceNames().value())
        if (name.startsWith("org.mpris.MediaPlayer2."))
            owners << bus->serviceOwner(name).value();
    return owners;
}

// Plain messages: an interface object would introspect the player first.
QDBusMessage callPlayer(const QString& player, const QString& interface, const QString& method,
                        const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(player, "/org/mpris/MediaPlayer2", interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 5000);
}

QString statusOf(const QString& player) {
    const QDBusMessage status = callPlayer(player, "org.freedesktop.DBus.Properties", "Get",
                                           {"org.mpris.MediaPlayer2.Player", "PlaybackStatus"});
    if (status.type() != QDBusMessage::ReplyMessage)
        return "gone";
    return status.arguments().value(0).value<QDBusVariant>().variant().toString();
}

void tell(const QString& player, const QString& method) {
    callPlayer(player, "org.mpris.MediaPlayer2.Player", method);
}

// mpv looping a tone, playing or paused, without sound or picture; known by its unique bus name.
class Mpv {
public:
    Mpv(const QString& file, bool playing) {
        const QStringList before = players();
        m_process.start("mpv", {"--no-config", "--script=/usr/lib/mpv-mpris/mpris.so", "--ao=null", "--vo=null",
                                "--loop-file=inf", playing ? "--pause=no" : "--pause=yes", file});
        QTRY_VERIFY_WITH_TIMEOUT(players().size() > before.size(), 20000);
        for (const QString& player : players())
            if (!before.contains(player))
                m_name = player;
        const QString expected = playing ? "Playing" : "Paused";
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(m_name), expected, 10000);
    }
    ~Mpv() { quit(); }
    void quit() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    const QString& name() const { return m_name; }

private:
    QProcess m_process;
    QString m_name;
};

} // namespace

class MediaPlayersTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_tone;

private slots:
    void initTestCase() {
        m_tone = m_folder.filePath("tone.wav");
        QCOMPARE(QProcess::execute("ffmpeg", {"-loglevel", "error", "-f", "lavfi", "-i",
                                              "sine=frequency=440:duration=2", "-y", m_tone}),
                 0);
    }

    // One plays, one the user paused; a third starts while the dictation runs. Only the first is ours.
    void onlyWhatPlayedIsPausedAndResumed() {
        Mpv playing(m_tone, true);
        Mpv pausedByTheUser(m_tone, false);
        MprisMediaPlayers media;
        TaskProbe<QStringList> pause(media.pausePlaying());
        QVERIFY(pause.waitUntilDone());
        QCOMPARE(pause.result(), QStringList{playing.name()});
        QCOMPARE(statusOf(playing.name()), QString("Paused"));
        Mpv startedMeanwhile(m_tone, true);

        TaskProbe<void> resume(media.resume(pause.result()));
        QVERIFY(resume.waitUntilDone());
        QCOMPARE(statusOf(playing.name()), QString("Playing"));
        QCOMPARE(statusOf(pausedByTheUser.name()), QString("Paused"));
        QCOMPARE(statusOf(startedMeanwhile.name()), QString("Playing"));
    }

    // What the user did to a paused player meanwhile stands: played and paused again by hand is theirs
    // only when it is no longer paused; a player that quit is skipped.
    void theUsersChangesMeanwhileStand_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("after");
        QTest::newRow("user played it") << "Play"
                                        << "Playing";
        QTest::newRow("it quit") << "quit"
                                 << "gone";
    }
    void theUsersChangesMeanwhileStand() {
        QFETCH(QString, change);
        QFETCH(QString, after);
        Mpv player(m_tone, true);
        MprisMediaPlayers media;
        TaskProbe<QStringList> pause(media.pausePlaying());
        QVERIFY(pause.waitUntilDone());
        QCOMPARE(pause.result(), QStringList{player.name()});
        if (change == "quit")
            player.quit();
        else
            tell(player.name(), change);
        QTRY_COMPARE(statusOf(player.name()), after);
        TaskProbe<void> resume(media.resume(pause.result()));
        QVERIFY(resume.waitUntilDone());
        QCOMPARE(statusOf(player.name()), after);
    }
};

QTEST_GUILESS_MAIN(MediaPlayersTest)
#include "tst_mediaplayers.moc"
