// Stories of the recording HUD and the info island on the test clock: what shows, where, and for how
// long. Offscreen windows.
#include "support/CapturingLogSink.h"
#include "support/FakeDesktop.h"
#include "support/ManualClock.h"
#include "ui/hud/DictationOverlays.h"
#include "ui/hud/InfoIslandController.h"
#include "ui/hud/InfoIslandView.h"
#include "ui/hud/LiveWordsView.h"
#include "ui/hud/OverlayGeometry.h"
#include "ui/hud/RecordingHUDController.h"
#include "ui/hud/RecordingHUDView.h"

#include <QTest>
#include <QToolButton>

using namespace parlanote;
using namespace parlanote::test;
using namespace std::chrono_literals;
using Phase = RecordingFlowCoordinator::Phase;
using Mode = RecordingHUDMode;

Q_DECLARE_METATYPE(InfoIslandPayload)

namespace {

// The visible frame of a 1440 × 900 screen without its top bar and dock, shared by every fixture
// as the screen the overlays are placed on.
const QRectF visible(0, 70, 1440, 805);

// Wires one recording HUD and one info island to a manual clock, a fake key monitor and a log
// sink. Members are built in declaration order, so everything the two controllers capture is
// declared above them, and the island comes after the HUD it anchors to.
struct Overlays {
    ManualClock clock;
    FakeKeyEventMonitor keys;
    CapturingLogSink log;
    HUDPlacement placement = HUDPlacement::nearCursor;
    QPointF pointer{700, 500};
    QRectF screen = visible;
    // The lambdas read placement, pointer and screen on each call, so a test can move the pointer
    // or swap the screen midway and the controller sees the new value.
    RecordingHUDController hud{
        clock, [this] { return placement; }, {[this] { return pointer; }, [this](QPointF) { return screen; }}};
    // The island takes the HUD as its anchor and gets the same screen lookup, so it is placed
    // against the same frame as the pill.
    InfoIslandController island{hud, keys, clock, [this](QPointF) { return screen; }};
    QList<InfoIslandDismissReason> dismissals;

    Overlays() {
        // Records each reason passed to the user-dismissal callback, so tests can tell a dismissal
        // that reached this callback from one that was only logged.
        island.onDismiss = [this](InfoIslandDismissReason reason) { dismissals << reason; };
    }
    Mode mode() { return hud.viewModel().mode(); }
    // Marks speech as present before feeding the level, so the level lands while the HUD counts as
    // speaking.
    void speak(float level) {
        hud.handleSpeechActivity(true);
        hud.viewModel().ingestLevel(level);
    }
};

} // namespace

class OverlayControllersTest : public QObject {
    Q_OBJECT

private slots:
    // Pointer (700, 500) near the cursor gives origin x = 700 − 36.5 = 663.5 and y = 500 − 42 − 12
    // = 446.
    void dictationPlacesThePillOnceAndHidesAtIdle() {
        Overlays o;
        o.hud.handle(Phase::recording);
        QVERIFY(o.hud.isVisible());
        // The origin is fixed when recording starts, so later pointer moves must leave it at
        // (663.5, 446).
        QCOMPARE(o.hud.sessionOrigin(), QPointF(663.5, 446));
        QCOMPARE(o.mode(), Mode::silent);
        o.pointer = {100, 300}; // the pill stays where the dictation began
        o.hud.handle(Phase::processing);
        QCOMPARE(o.mode(), Mode::processing);
        QCOMPARE(o.hud.sessionOrigin(), QPointF(663.5, 446));
        // The panel keeps ticking its animation while processing and stops once hidden at idle,
        // when the origin is cleared as well.
        QVERIFY(o.hud.panel()->isTicking());
        o.hud.handle(Phase::idle);
        QVERIFY(!o.hud.isVisible());
        QVERIFY(!o.hud.panel()->isTicking()); // nothing moves while hidden
        QCOMPARE(o.hud.sessionOrigin(), std::nullopt);
    }

    // The words heard so far show below the pill while recording only, and only with the setting on; the
    // pill's state and the words are there for screen readers.
    void liveWordsShowWhileRecording() {
        // The third callable in the options is read on each heardSoFar call, so flipping wanted
        // hides or shows the line without a phase change.
        Overlays o;
        bool wanted = true;
        DictationOverlays flow(o.hud, o.island, {[] { return true; }, [] {}, [&] { return wanted; }});
        flow.heardSoFar("please");
        // liveWords() may still be null before any recording, so both the null and the hidden case
        // pass.
        QVERIFY(!o.hud.liveWords() || !o.hud.liveWords()->isVisible()); // no dictation under way

        flow.phaseChanged(Phase::recording);
        QCOMPARE(o.hud.panel()->accessibleDescription(), QString("Listening"));
        flow.heardSoFar("please send the");
        LiveWordsView* line = o.hud.liveWords();
        QVERIFY(line && line->isVisible());
        QCOMPARE(line->words(), QString("please send the"));
        QCOMPARE(line->accessibleDescription(), QString("please send the"));
        const QRect pill = o.hud.panel()->geometry();
        // Both geometries are integer QRects and the pill starts on a half point, so the centres
        // may differ by one pixel from rounding.
        QVERIFY(std::abs(line->geometry().center().x() - pill.center().x()) <= 1);
        // QRect::bottom() is top + height − 1, so the +1 gives the first row below the pill, and
        // the gap is added from there.
        QCOMPARE(line->geometry().top(), pill.bottom() + 1 + int(OverlayGeometry::liveWordsPillGap));

        wanted = false;
        flow.heardSoFar("please send the quarterly");
        QVERIFY(!line->isVisible());
        wanted = true;
        flow.heardSoFar("please send the quarterly report");
        QVERIFY(line->isVisible());

        // Leaving recording hides the line, and words that still arrive during processing must not
        // bring it back.
        flow.phaseChanged(Phase::processing);
        QCOMPARE(o.hud.panel()->accessibleDescription(), QString("Processing"));
        QVERIFY(!line->isVisible());
        flow.heardSoFar("please send the quarterly report by friday"); // the last chunks' replies
        QVERIFY(!line->isVisible());

        // A fresh recording starts with the line hidden and its words cleared, so nothing from the
        // previous dictation flashes up.
        flow.phaseChanged(Phase::idle);
        flow.phaseChanged(Phase::recording);
        QVERIFY(!line->isVisible());
        QCOMPARE(line->words(), QString()); // nothing of the last dictation
        flow.heardSoFar("thank");
        // Showing the error hides the line even while recording with words present.
        o.hud.showError();
        QVERIFY(!line->isVisible());
    }

    // After speech stops, each decay step scales the live levels by 0.6. By 449 ms the newest
    // level is 0.05 × 0.6⁶ and the mode is still speaking.
    void silenceFadesInSevenStepsUnlessSpeechReturns() {
        Overlays o;
        o.hud.handle(Phase::recording);
        o.speak(0.05f);
        o.hud.handleSpeechActivity(false);
        o.clock.advance(449ms);
        QCOMPARE(o.mode(), Mode::speaking);
        QVERIFY(std::abs(o.hud.viewModel().liveLevels()[0] - 0.05f * 0.6f * 0.6f * 0.6f * 0.6f * 0.6f * 0.6f) < 1e-6f);
        // Speech returning before the 450 ms mark cancels the pending fade, so a further second
        // passes without going silent.
        o.hud.handleSpeechActivity(true); // within 450 ms: never silent
        o.clock.advance(1s);
        QCOMPARE(o.mode(), Mode::speaking);

        o.hud.handleSpeechActivity(false);
        // Past 450 ms without speech the mode turns silent and every live level is reset to the
        // empty value.
        o.clock.advance(451ms);
        QCOMPARE(o.mode(), Mode::silent);
        QCOMPARE(o.hud.viewModel().liveLevels(), HUDBars::Levels{});
    }

    void speechDuringProcessingChangesNothing() {
        Overlays o;
        // The HUD has no panel yet, so speech activity leaves the mode at silent.
        o.hud.handleSpeechActivity(true); // before any panel: ignored
        QCOMPARE(o.mode(), Mode::silent);
        o.hud.handle(Phase::recording);
        o.hud.handle(Phase::processing);
        // Once processing, speech activity must not switch the mode back to speaking.
        o.hud.handleSpeechActivity(true);
        QCOMPARE(o.mode(), Mode::processing);
    }

    void errorShowsAtThePointerForOneAndAHalfSeconds() {
        Overlays o;
        o.hud.handle(Phase::recording);
        // An error places the pill at the current pointer, not at the dictation's origin: (100,
        // 300) gives (63.5, 246).
        o.pointer = {100, 300};
        o.hud.showError();
        QCOMPARE(o.mode(), Mode::error);
        QCOMPARE(o.hud.sessionOrigin(), QPointF(63.5, 246));
        // The error stays visible up to 1499 ms and is gone at exactly 1500 ms.
        o.clock.advance(1499ms);
        QVERIFY(o.hud.isVisible());
        o.clock.advance(1ms);
        QVERIFY(!o.hud.isVisible());
    }

    void savedKeepsTheDictationsPlaceForTwoSeconds() {
        Overlays o;
        o.hud.handle(Phase::recording);
        o.hud.handle(Phase::processing);
        o.pointer = {100, 300};
        // The saved state keeps the origin from when recording began, even though the pointer has
        // since moved.
        o.hud.showSaved();
        QCOMPARE(o.mode(), Mode::saved);
        QCOMPARE(o.hud.sessionOrigin(), QPointF(663.5, 446));
        QVERIFY(o.hud.savedNoticePending());
        // The saved state lasts exactly two seconds, after which the pending flag is cleared along
        // with the panel.
        o.clock.advance(1999ms);
        QVERIFY(o.hud.isVisible());
        o.clock.advance(1ms);
        QVERIFY(!o.hud.isVisible());
        QVERIFY(!o.hud.savedNoticePending());

        o.hud.showSaved(); // without a dictation: placed at the pointer
        QCOMPARE(o.hud.sessionOrigin(), QPointF(63.5, 246));
        // A new recording replaces the saved state at once, and the two-second timer of the saved
        // state must no longer hide it, so it is still visible after 3 s.
        o.hud.handle(Phase::recording); // a new dictation takes over at once
        QCOMPARE(o.mode(), Mode::silent);
        o.clock.advance(3s);
        QVERIFY(o.hud.isVisible());
    }

    void islandNeedsThePill() {
        Overlays o;
        // With no pill on screen the island has no anchor, so it does not appear and an error is
        // logged instead.
        o.island.show(InfoIslandPayload::signedOut, 5s);
        QVERIFY(!o.island.isVisible());
        QVERIFY(o.log.contains("info.island", LogLevel::Error, "info_island_show_no_anchor"));
    }

    void timedNoticesDismissThemselves_data() {
        QTest::addColumn<InfoIslandPayload>("payload");
        QTest::addColumn<int>("seconds");
        QTest::newRow("saved to clipboard") << InfoIslandPayload::savedToClipboard << 2;
        QTest::newRow("signed out") << InfoIslandPayload::signedOut << 5;
    }

    void timedNoticesDismissThemselves() {
        QFETCH(InfoIslandPayload, payload);
        QFETCH(int, seconds);
        Overlays o;
        o.hud.handle(Phase::recording);
        // The island needs a pill, so recording starts first.
        o.island.show(payload, std::chrono::seconds(seconds));
        QVERIFY(o.island.isVisible());
        // The frame is 4 above the pill and centred on it: x = (663.5 + 36.5) − 180 = 520 and y =
        // 446 + 42 + 4 = 492.
        QCOMPARE(o.island.targetFrame(), QRectF(520, 492, 360, 56));
        QVERIFY(o.log.contains("info.island", LogLevel::Info, "info_island_shown"));
        QVERIFY(!o.island.isMonitoringKeys()); // Ctrl+V and Escape do nothing to a timed notice
        // Visible until 1 ms before its duration ends.
        o.clock.advance(std::chrono::seconds(seconds) - 1ms);
        QVERIFY(o.island.isVisible());
        o.clock.advance(1ms);
        // At the deadline the dismissal is logged with reason external, yet onDismiss is never
        // called (see the empty list below), so a timed expiry does not count as the user's act.
        QVERIFY(o.log.contains("info.island", LogLevel::Info, "info_island_dismissed reason=external"));
        // The panel stays up for one fade duration after the dismissal, and then it hides and its
        // payload is cleared.
        o.clock.advance(InfoIslandController::fadeDuration);
        QVERIFY(!o.island.isVisible());
        QCOMPARE(o.island.viewModel().payload(), std::nullopt);
        QVERIFY(o.dismissals.isEmpty());
    }

    void userDismissesTheReconnectingNotice_data() {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<quint64>("flags");
        QTest::addColumn<QString>("reason");
        // Rows give either a key to press or −1 for the close button, and the reason string the
        // dismissal must report.
        QTest::newRow("escape") << 53 << quint64(0) << "escKey";
        QTest::newRow("close button") << -1 << quint64(0) << "closeButton";
    }

    void userDismissesTheReconnectingNotice() {
        QFETCH(int, keyCode);
        QFETCH(quint64, flags);
        QFETCH(QString, reason);
        Overlays o;
        // Processing before any recording, then recording, so the pill is showing when the island
        // opens.
        o.hud.handle(Phase::processing);
        o.hud.handle(Phase::recording);
        // An untimed notice watches keys, unlike the timed ones.
        o.island.show(InfoIslandPayload::reconnecting, std::nullopt);
        QVERIFY(o.island.isMonitoringKeys());
        o.keys.send(KeyEvent::Type::keyDown, 0, 9); // V alone is no dismissal
        // Ctrl with another key, then Ctrl+V, must not dismiss either.
        o.keys.send(KeyEvent::Type::keyDown, 0x40000, 8);
        o.keys.send(KeyEvent::Type::keyDown, 0x40000, 9); // Ctrl+V pastes in some other window: no dismissal
        // Lets any queued key handling run before asserting that nothing was dismissed.
        QTest::qWait(1);
        QVERIFY(o.dismissals.isEmpty());
        if (keyCode < 0)
            o.island.panel()->closeButton()->click();
        else
            o.keys.send(KeyEvent::Type::keyDown, flags, keyCode);
        // The dismissal may arrive through the event loop, so the test waits for it rather than
        // checking at once.
        QTRY_COMPARE(o.dismissals.size(), 1);
        QCOMPARE(rawValue(o.dismissals.first()), reason);
        QVERIFY(o.log.contains("info.island", LogLevel::Info, "info_island_dismissed reason=" + reason));
        // After a user dismissal the island stops watching keys, and the fake monitor's count
        // drops back to zero.
        QVERIFY(!o.island.isMonitoringKeys());
        QCOMPARE(o.keys.count(), 0);
    }

    void showDuringAFadeOutStays() {
        Overlays o;
        o.hud.handle(Phase::recording);
        o.island.show(InfoIslandPayload::reconnecting, std::nullopt);
        // Starts a fade-out of the reconnecting notice; the new show below arrives 100 ms into it.
        o.island.hide(InfoIslandDismissReason::external, false);
        o.clock.advance(100ms);
        // A show during the fade replaces the old payload and logs it. As a timed notice it drops
        // the key watching.
        o.island.show(InfoIslandPayload::savedToClipboard, 2s);
        QVERIFY(o.log.contains("info.island", LogLevel::Info, "info_island_replaced"));
        QVERIFY(!o.island.isMonitoringKeys());
        // A full fade duration later the new notice is still up at full opacity, so the earlier
        // fade must have been cancelled.
        o.clock.advance(InfoIslandController::fadeDuration);
        QVERIFY(o.island.isVisible());
        QCOMPARE(o.island.viewModel().payload(), InfoIslandPayload::savedToClipboard);
        QCOMPARE(o.island.panel()->windowOpacity(), 1.0);
    }

    void hidingAHiddenIslandIsHarmless() {
        Overlays o;
        // Hiding with nothing shown calls no callback and logs no dismissal.
        o.island.hide(InfoIslandDismissReason::escKey, true);
        QVERIFY(o.dismissals.isEmpty());
        QVERIFY(!o.log.contains("info.island", LogLevel::Info, "info_island_dismissed reason=escKey"));
    }

    void onlyAHeightChangeOfAPointOrMoreMovesTheIsland() {
        Overlays o;
        o.hud.handle(Phase::recording);
        o.island.show(InfoIslandPayload::signedOut, 5s);
        // Records a first content height of 30 for the shown island.
        o.island.contentHeightChanged(30);
        // On this 540-high screen a frame above the pill would end at 492 + 56 = 548, past the
        // top, so a re-placement would put it below the pill.
        o.screen = QRectF(0, 0, 1000, 540); // the screen changed under it: the island must go below the pill
        // 30.5 is only half a point from 30, and a height of 0 also leaves the frame unchanged at
        // 492.
        o.island.contentHeightChanged(30.5);
        o.island.contentHeightChanged(0);
        QCOMPARE(o.island.targetFrame(), QRectF(520, 492, 360, 56));
        // 31.5 is 1.5 away from 30, so the island is placed again: 446 − 4 − 56 = 386.
        o.island.contentHeightChanged(31.5);
        QCOMPARE(o.island.targetFrame(), QRectF(520, 386, 360, 56));
    }

    void islandTextsFitTheirFrame() {
        Overlays o;
        o.hud.handle(Phase::recording);
        for (auto payload : {InfoIslandPayload::savedToClipboard, InfoIslandPayload::reconnecting,
                             InfoIslandPayload::signedOut, InfoIslandPayload::passwordField}) {
            o.island.show(payload, std::nullopt);
            // Each payload's panel is the same 360 × 56, so no text grows the frame.
            QCOMPARE(o.island.panel()->size(), QSize(360, 56));
        }
        QCOMPARE(InfoIslandView::text(InfoIslandPayload::savedToClipboard),
                 QStringLiteral("Saved to clipboard \u2014 Ctrl+V if it didn't land"));
        // The optional second argument names the paste keys in place of Ctrl+V.
        QCOMPARE(InfoIslandView::text(InfoIslandPayload::savedToClipboard, "Ctrl+Shift+V"),
                 QStringLiteral("Saved to clipboard \u2014 Ctrl+Shift+V if it didn't land"));
        QCOMPARE(InfoIslandView::text(InfoIslandPayload::passwordField),
                 QStringLiteral("Not typed into a password field \u2014 it's on the clipboard"));
        QCOMPARE(InfoIslandView::text(InfoIslandPayload::signedOut),
                 QStringLiteral("Signed out \u2014 recording not sent. Sign in to retry."));
    }

    // How the two overlays follow the dictation flow.
    void savedNoticeOutlivesTheIdlePhase() {
        Overlays o;
        DictationOverlays flow(o.hud, o.island, {[] { return true; }, [] {}});
        flow.phaseChanged(Phase::recording);
        flow.phaseChanged(Phase::processing);
        o.hud.showSaved();
        // Pasting could not be confirmed, so the island shows the saved-to-clipboard hint with the
        // keys passed in.
        flow.pasteUnconfirmed(QStringLiteral("Ctrl+V"));
        // Going idle must not cut the saved pill short; it still hides on its own two-second
        // timer.
        flow.phaseChanged(Phase::idle);
        QCOMPARE(o.mode(), Mode::saved);
        QVERIFY(o.hud.isVisible());
        QCOMPARE(o.island.viewModel().payload(), InfoIslandPayload::savedToClipboard);
        o.clock.advance(2s);
        QVERIFY(!o.hud.isVisible());
    }

    // The first callable turns paste hints off, so an unconfirmed paste shows no island.
    void pasteHintsOffShowNothing() {
        Overlays o;
        DictationOverlays flow(o.hud, o.island, {[] { return false; }, [] {}});
        flow.phaseChanged(Phase::recording);
        flow.pasteUnconfirmed(QStringLiteral("Ctrl+V"));
        QVERIFY(!o.island.isVisible());
    }

    void newRecordingClosesTheNoticeWithoutEndingAnything() {
        Overlays o;
        int cancels = 0;
        // The second callable counts dictation cancels.
        DictationOverlays flow(o.hud, o.island, {[] { return true; }, [&] { ++cancels; }});
        flow.phaseChanged(Phase::recording);
        flow.sessionSignedOut();
        QCOMPARE(o.island.viewModel().payload(), InfoIslandPayload::signedOut);
        // A new recording closes the signed-out notice as an external dismissal, so no cancel is
        // requested and the pill stays up.
        flow.phaseChanged(Phase::recording);
        QVERIFY(o.log.contains("info.island", LogLevel::Info, "info_island_dismissed reason=external"));
        QCOMPARE(cancels, 0);
        QVERIFY(o.hud.isVisible());
    }

    void dismissingReconnectingEndsTheDictation() {
        Overlays o;
        int cancels = 0;
        DictationOverlays flow(o.hud, o.island, {[] { return true; }, [&] { ++cancels; }});
        flow.phaseChanged(Phase::recording);
        flow.phaseChanged(Phase::processing);
        flow.showReconnecting();
        // Escape on the reconnecting notice is a user dismissal: the flow cancels the dictation
        // once and the pill hides.
        o.keys.send(KeyEvent::Type::keyDown, 0, 53);
        QTRY_COMPARE(cancels, 1);
        QVERIFY(!o.hud.isVisible());

        flow.phaseChanged(Phase::recording); // the program's own hiding ends nothing
        flow.showReconnecting();
        // Hiding the notice from the program is not a user dismissal, so the cancel count stays at
        // one.
        flow.hideReconnecting();
        QCOMPARE(cancels, 1);
    }
};

QTEST_MAIN(OverlayControllersTest)
#include "tst_overlaycontrollers.moc"
