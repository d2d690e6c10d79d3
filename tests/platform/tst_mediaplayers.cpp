// Real players (mpv with its MPRIS plugin) on a private session bus: only what played is paused, and only
// what is still paused plays again.
#include "platform/linux/MprisMediaPlayers.h"
#include "support/MprisPlayer.h"
#include "support/TaskRunner.h"

#include <QTemporaryDir>
#include <QTest>

using namespace parlanote;
using namespace parlanote::test;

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
        MprisPlayer playing(m_tone, true);
        MprisPlayer pausedByTheUser(m_tone, false);
        QVERIFY(!playing.name().isEmpty() && !pausedByTheUser.name().isEmpty());
        MprisMediaPlayers media;
        TaskProbe<QStringList> pause(media.pausePlaying());
        QVERIFY(pause.waitUntilDone());
        QCOMPARE(pause.result(), QStringList{playing.name()});
        QCOMPARE(playbackStatus(playing.name()), QString("Paused"));
        MprisPlayer startedMeanwhile(m_tone, true);
        QVERIFY(!startedMeanwhile.name().isEmpty());

        TaskProbe<void> resume(media.resume(pause.result()));
        QVERIFY(resume.waitUntilDone());
        QCOMPARE(playbackStatus(playing.name()), QString("Playing"));
        QCOMPARE(playbackStatus(pausedByTheUser.name()), QString("Paused"));
        QCOMPARE(playbackStatus(startedMeanwhile.name()), QString("Playing"));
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
        MprisPlayer player(m_tone, true);
        QVERIFY(!player.name().isEmpty());
        MprisMediaPlayers media;
        TaskProbe<QStringList> pause(media.pausePlaying());
        QVERIFY(pause.waitUntilDone());
        QCOMPARE(pause.result(), QStringList{player.name()});
        if (change == "quit")
            player.quit();
        else
            tellPlayer(player.name(), change);
        QTRY_COMPARE(playbackStatus(player.name()), after);
        TaskProbe<void> resume(media.resume(pause.result()));
        QVERIFY(resume.waitUntilDone());
        QCOMPARE(playbackStatus(player.name()), after);
    }
};

QTEST_GUILESS_MAIN(MediaPlayersTest)
#include "tst_mediaplayers.moc"
