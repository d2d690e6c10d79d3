// The overlays on a real desktop: they never take the focus from the application the user types into,
// not even when clicked, and the reconnecting notice answers Escape typed anywhere, but not Ctrl+V.
#include "DesktopFixture.h"
#include "support/DesktopQueries.h"
#include "support/TaskRunner.h"
#include "ui/hud/InfoIslandController.h"
#include "ui/hud/InfoIslandView.h"
#include "ui/hud/RecordingHUDController.h"

#include <QApplication>
#include <QToolButton>

using namespace parlanote;
using namespace parlanote::test;
using Phase = RecordingFlowCoordinator::Phase;

namespace {

// Holds one desktop with a HUD and an info island, recording every dismissal reason in order.
// Members are built in declaration order, so desktop must come first: the HUD takes its clock, and
// the island takes the HUD, its key monitor and its clock.
struct Overlays {
    Desktop desktop;
    // The placement callback always answers nearCursor.
    RecordingHUDController hud{desktop.clock, [] { return HUDPlacement::nearCursor; }};
    InfoIslandController island{hud, desktop.monitor, desktop.clock};
    QList<InfoIslandDismissReason> dismissals;

    Overlays() {
        // Each dismissal is appended rather than stored as a flag, so a test comparing the whole
        // list also catches a second, unexpected dismissal.
        island.onDismiss = [this](InfoIslandDismissReason reason) { dismissals << reason; };
    }
};

} // namespace

class OverlaysDesktopTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(qgetenv("DISPLAY").size() > 0, "run inside scripts/desktop-session"); }

    void overlaysLeaveTheFocusWhereItWas() {
        Overlays o;
        QtTarget target;
        QVERIFY(target.waitUntilFocused());
        // Puts the pointer at a fixed point before anything shows, since the HUD is placed near
        // the cursor.
        QVERIFY(run("xdotool", {"mousemove", "640", "300"}));
        o.hud.handle(Phase::recording);
        o.island.show(InfoIslandPayload::reconnecting, std::nullopt);
        QTRY_VERIFY(o.island.isVisible() && o.hud.isVisible());
        // Gives the window manager 200 ms to hand focus to the new overlays if it were going to;
        // the target must still be active afterwards.
        QTest::qWait(200);
        QCOMPARE(activeWindowName(), QStringLiteral("Parlanote Qt target"));
        QVERIFY(run("xdotool", {"type", "--delay", "5", "ab"}));
        QTRY_COMPARE(target.text(), QStringLiteral("ab"));

        // Clicking the close button dismisses the notice and leaves the focus in the editor.
        const QPoint button =
            o.island.panel()->closeButton()->mapToGlobal(o.island.panel()->closeButton()->rect().center());
        QVERIFY(run("xdotool", {"mousemove", QString::number(button.x()), QString::number(button.y()), "click", "1"}));
        QTRY_COMPARE(o.dismissals, QList{InfoIslandDismissReason::closeButton});
        QCOMPARE(activeWindowName(), QStringLiteral("Parlanote Qt target"));
        // Typing after the click shows keystrokes still land in the editor, not only that its
        // title is active.
        QVERIFY(run("xdotool", {"type", "--delay", "5", "c"}));
        QTRY_COMPARE(target.text(), QStringLiteral("abc"));
    }

    void reconnectingAnswersEscapeButNotCtrlV() {
        Overlays o;
        QtTarget target;
        QVERIFY(target.waitUntilFocused());
        // Puts text on the clipboard so Ctrl+V in the editor has something to paste.
        QVERIFY(runTask(o.desktop.pasteboard.setText("pasted by hand", {})));
        o.hud.handle(Phase::recording);
        o.island.show(InfoIslandPayload::reconnecting, std::nullopt);
        // Ctrl+V in the editor pastes there and leaves the dictation being retried.
        QVERIFY(run("xdotool", {"key", "ctrl+v"}));
        QTRY_COMPARE(target.text(), QStringLiteral("pasted by hand"));
        // The notice stays up with no dismissal recorded: Ctrl+V is not taken as an answer to it.
        QVERIFY(o.island.isVisible());
        QVERIFY(o.dismissals.isEmpty());
        // The editor holds the focus, so this Escape reaches the island only through the
        // desktop-wide key monitor it was given.
        QVERIFY(run("xdotool", {"key", "Escape"}));
        QTRY_COMPARE(o.dismissals, QList{InfoIslandDismissReason::escKey});
    }

    void ctrlVLeavesTheClipboardNoticeAlone() {
        Overlays o;
        QtTarget target;
        QVERIFY(target.waitUntilFocused());
        QVERIFY(runTask(o.desktop.pasteboard.setText("pasted by hand", {})));
        o.hud.handle(Phase::recording);
        o.island.show(InfoIslandPayload::savedToClipboard, std::chrono::seconds(2));
        QVERIFY(run("xdotool", {"key", "ctrl+v"}));
        QTRY_COMPARE(target.text(), QStringLiteral("pasted by hand"));
        QVERIFY(o.island.isVisible());
        // Ctrl+V must not count as dismissing the clipboard notice either.
        QVERIFY(o.dismissals.isEmpty());
    }
};

QTEST_MAIN(OverlaysDesktopTest)
#include "tst_overlays.moc"
