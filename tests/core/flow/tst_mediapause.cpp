// Players paused for a dictation play again when it ends, however the players' answers and the user's
// dictations interleave.
#include "core/flow/MediaPause.h"
#include "support/FakeMediaPlayers.h"

#include <QTest>

using namespace parlanote;
using namespace parlanote::test;
using Phase = RecordingFlowCoordinator::Phase;

class MediaPauseTest : public QObject {
    Q_OBJECT

private slots:
    // Two phase sequences end a dictation: a stop passes through processing before idle, while an
    // Escape goes from recording straight to idle. Both rows must produce exactly one pause and
    // one resume that names every player the pause stopped, here "a" and "b".
    void aDictationPausesAndResumesItsPlayers_data() {
        QTest::addColumn<QList<Phase>>("phases");
        QTest::newRow("stop") << QList<Phase>{Phase::recording, Phase::processing, Phase::idle};
        QTest::newRow("escape") << QList<Phase>{Phase::recording, Phase::idle};
    }
    // The fake answers each call at once, so the pause learns straight away which players it
    // stopped. For a second dictation a pause is still sent, but the expected calls show that no
    // resume follows it, because that pause stopped nothing.
    void aDictationPausesAndResumesItsPlayers() {
        QFETCH(QList<Phase>, phases);
        FakeMediaPlayers players;
        players.playing = {"a", "b"};
        MediaPause pause(players, [] { return true; });
        for (const Phase phase : phases)
            pause.phaseChanged(phase);
        QCOMPARE(players.calls, (QStringList{"pause", "resume a,b"}));
        pause.phaseChanged(Phase::recording); // nothing plays now: nothing to resume
        pause.phaseChanged(Phase::idle);
        QCOMPARE(players.calls, (QStringList{"pause", "resume a,b", "pause"}));
    }

    // The switch is read when recording begins. Because it is off at that moment, the whole
    // dictation is left alone, even though it is switched on before processing and idle arrive.
    void offTouchesNothing() {
        FakeMediaPlayers players;
        players.playing = {"a"};
        bool on = false;
        MediaPause pause(players, [&on] { return on; });
        pause.phaseChanged(Phase::recording);
        on = true; // from the next dictation
        pause.phaseChanged(Phase::processing);
        pause.phaseChanged(Phase::idle);
        QVERIFY(players.calls.isEmpty());
    }

    // Turned off while a dictation runs, the players paused for it still play again.
    void turnedOffMidDictationStillResumes() {
        FakeMediaPlayers players;
        players.playing = {"a"};
        bool on = true;
        MediaPause pause(players, [&on] { return on; });
        pause.phaseChanged(Phase::recording);
        // Whether a resume is sent depends only on what the pause at recording stopped. The switch
        // read at idle is now off, yet "resume a" is still sent.
        on = false;
        pause.phaseChanged(Phase::idle);
        QCOMPARE(players.calls, (QStringList{"pause", "resume a"}));
    }

    // With answerAtOnce false, each call waits for players.answer(). Idle arrives while the pause
    // is still unanswered, so no resume can be sent yet. The first answer delivers the pause's
    // result and the resume follows at once. The second answer settles that resume, which leaves
    // nothing waiting.
    void aDictationEndedBeforeThePauseAnsweredStillResumes() {
        FakeMediaPlayers players;
        players.answerAtOnce = false;
        players.playing = {"a"};
        MediaPause pause(players, [] { return true; });
        pause.phaseChanged(Phase::recording);
        pause.phaseChanged(Phase::idle);
        QCOMPARE(players.calls, QStringList{"pause"});
        players.answer();
        QCOMPARE(players.calls, (QStringList{"pause", "resume a"}));
        players.answer();
        QCOMPARE(players.waiting(), 0);
    }

    // The next dictation starts while the players are still being resumed: they pause again after that.
    void aNewDictationWaitsForTheResume() {
        FakeMediaPlayers players;
        players.answerAtOnce = false;
        players.playing = {"a"};
        MediaPause pause(players, [] { return true; });
        pause.phaseChanged(Phase::recording);
        players.answer();
        pause.phaseChanged(Phase::idle);
        // This recording arrives while "resume a" is still unanswered, so no new pause is sent
        // until that resume has answered.
        pause.phaseChanged(Phase::recording);
        QCOMPARE(players.calls, (QStringList{"pause", "resume a"}));
        // "a" is set playing again so that the deferred pause finds something to stop, and the
        // second dictation has a player to resume at idle.
        players.playing = {"a"};
        players.answer();
        QCOMPARE(players.calls, (QStringList{"pause", "resume a", "pause"}));
        players.answer();
        pause.phaseChanged(Phase::idle);
        QCOMPARE(players.calls, (QStringList{"pause", "resume a", "pause", "resume a"}));
        players.answer();
    }

    void goingAwayMidDictationResumes_data() {
        QTest::addColumn<bool>("pauseAnswered");
        QTest::newRow("paused") << true;
        QTest::newRow("pause under way") << false;
    }
    // The MediaPause is destroyed in the middle of a dictation. In one row its pause has already
    // answered; in the other the pause is still under way and answers only after the destruction.
    // In both rows "resume a" must still be sent.
    void goingAwayMidDictationResumes() {
        QFETCH(bool, pauseAnswered);
        FakeMediaPlayers players;
        players.answerAtOnce = false;
        players.playing = {"a"};
        {
            MediaPause pause(players, [] { return true; });
            pause.phaseChanged(Phase::recording);
            if (pauseAnswered)
                players.answer();
        }
        if (!pauseAnswered)
            players.answer();
        QCOMPARE(players.calls, (QStringList{"pause", "resume a"}));
        // This answer settles the resume, so no call is left waiting on the fake.
        players.answer();
    }
};

QTEST_GUILESS_MAIN(MediaPauseTest)
#include "tst_mediapause.moc"
