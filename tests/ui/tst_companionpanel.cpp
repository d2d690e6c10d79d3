// The companion panel's router, geometry and controller stories, offscreen on the test clock.
#include "core/paste/PermissionsManager.h"
#include "support/FakeAuthService.h"
#include "support/ManualClock.h"
#include "ui/hud/DesktopScreens.h"
#include "ui/panel/CompanionPanelController.h"
#include "ui/panel/PanelGeometry.h"
#include "ui/panel/PanelWindow.h"

#include <QLabel>
#include <QTest>

using namespace parlanote;
using namespace parlanote::test;
using namespace std::chrono_literals;
using Corner = PanelGeometry::Corner;

// QTest data columns and QFETCH can only carry types registered this way, so both the routed state
// and the corner enum are declared as metatypes.
Q_DECLARE_METATYPE(CompanionPanelState)
Q_DECLARE_METATYPE(Corner)

namespace {

// Both permissions start granted; a test flips a field to make the router see one missing, and the
// router reads them only through the PermissionsObserving calls below.
struct Permissions final : PermissionsObserving {
    bool microphone = true;
    bool accessibility = true;
    bool microphoneGranted() const override { return microphone; }
    bool accessibilityGranted() const override { return accessibility; }
};

// A 1440 by 900 screen, used both as the controller's screen provider and in the tray-corner
// checks.
const QRectF screen(0, 0, 1440, 900);

struct Panel {
    // Member order matters: the controller is declared after the clock, permissions and auth it is
    // built from, so they are constructed before it. The two builders count overview builds and
    // record each requested detail variant, so tests can see exactly when pages are rebuilt.
    ManualClock clock;
    Permissions permissions;
    FakeAuthService auth;
    int overviewBuilds = 0;
    QList<DetailVariant> detailBuilds;
    // The router is built over this panel's own permissions and auth with no onboarded provider,
    // unlike the router test. The last pair always reports the 1440 by 900 screen and the top
    // right corner, so every panel here sits in that corner.
    CompanionPanelController controller{CompanionPanelStateRouter(permissions, auth, true),
                                        clock,
                                        {[this](const CompanionPanelState&, CompanionPanelController&) {
                                             ++overviewBuilds;
                                             auto* page = new QLabel(QStringLiteral("overview"));
                                             // A fixed 400 high page is what the open test later
                                             // reads back as the overview panel's height.
                                             page->setFixedHeight(400);
                                             return page;
                                         },
                                         [this](DetailVariant variant, CompanionPanelController&) {
                                             detailBuilds << variant;
                                             return new QLabel(QStringLiteral("detail"));
                                         }},
                                        {[] { return screen; }, [] { return Corner::topRight; }}};

    // Advancing by one slide duration lets a show or hide slide run its full length before the
    // next check.
    void settle() { clock.advance(CompanionPanelController::slideDuration); }
};

} // namespace

class CompanionPanelTest : public QObject {
    Q_OBJECT

private slots:
    // Rows read as a precedence: no session wins over everything and gives sign-in; then a missing
    // microphone, then missing accessibility, each picks its onboarding step; a first run with
    // everything granted still starts at the microphone step; only with all four true does it
    // route to settings.
    void router_data() {
        QTest::addColumn<bool>("session");
        QTest::addColumn<bool>("microphone");
        QTest::addColumn<bool>("accessibility");
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<CompanionPanelState>("state");
        QTest::newRow("no session, nothing granted")
            << false << false << false << false << CompanionPanelState::signIn();
        QTest::newRow("no microphone") << true << false << false << true
                                       << CompanionPanelState::onboarding(OnboardingStep::microphone);
        QTest::newRow("no text delivery")
            << true << true << false << true << CompanionPanelState::onboarding(OnboardingStep::accessibility);
        QTest::newRow("first run, all granted")
            << true << true << true << false << CompanionPanelState::onboarding(OnboardingStep::microphone);
        QTest::newRow("all set") << true << true << true << true << CompanionPanelState::settings();
    }

    void router() {
        QFETCH(bool, session);
        QFETCH(bool, microphone);
        QFETCH(bool, accessibility);
        QFETCH(bool, onboarded);
        QFETCH(CompanionPanelState, state);
        Permissions permissions;
        permissions.microphone = microphone;
        permissions.accessibility = accessibility;
        FakeAuthService auth;
        auth.signedOut = !session;
        // Here the router gets a fourth argument, the onboarded provider, so the first-run case
        // can be driven per row.
        QVERIFY(CompanionPanelStateRouter(permissions, auth, true, [onboarded] { return onboarded; }).decide() ==
                state);
    }

    // Worked numbers for the first row: panel width 360, so x = 1440 - 18 - 360 = 1062; the
    // frame's top is 70 + 805 = 875, so y = 875 - 18 - 400 = 457. On a 600 high frame the height
    // clamps to 600 - 18 = 582 whether the content is 900 or not measured (0). At the bottom
    // corner y = 24 + 18 = 42. With only 10 of height, y = 10 - 18 = -8 and the height clamps to
    // 0, never negative.
    void geometry_data() {
        QTest::addColumn<Corner>("corner");
        QTest::addColumn<double>("content");
        QTest::addColumn<QRectF>("visible");
        QTest::addColumn<QRectF>("overview");
        // Top right, 18 from the right and the top of the visible frame (y grows upwards).
        QTest::newRow("top right") << Corner::topRight << 400.0 << QRectF(0, 70, 1440, 805)
                                   << QRectF(1062, 457, 360, 400);
        QTest::newRow("short screen") << Corner::topRight << 900.0 << QRectF(0, 0, 1440, 600)
                                      << QRectF(1062, 0, 360, 582);
        QTest::newRow("content not measured yet")
            << Corner::topRight << 0.0 << QRectF(0, 0, 1440, 600) << QRectF(1062, 0, 360, 582);
        QTest::newRow("tray at the bottom")
            << Corner::bottomRight << 400.0 << QRectF(0, 24, 1280, 776) << QRectF(902, 42, 360, 400);
        QTest::newRow("no room at all") << Corner::topRight << 400.0 << QRectF(0, 0, 1440, 10)
                                        << QRectF(1062, -8, 360, 0);
    }

    void geometry() {
        QFETCH(Corner, corner);
        QFETCH(double, content);
        QFETCH(QRectF, visible);
        QFETCH(QRectF, overview);
        const QRectF target = PanelGeometry::overviewTarget(corner, content, visible);
        QCOMPARE(target, overview);
        // The detail panel sits 372 to the left of the overview: its 360 width plus 12.
        QCOMPARE(PanelGeometry::detailTarget(target), target.translated(-372, 0));
        // Sliding out puts the left edge 18 inside the frame's right edge, e.g. 1440 - 18 = 1422
        // for the first row.
        QCOMPARE(PanelGeometry::slidOut(target).left(), visible.right() - 18);
    }

    // With no tray rectangle the corner defaults to top right. In the same upward-growing
    // coordinates, a tray at y = 2 is at the bottom of the screen and gives bottom right, while
    // one at y = 870 is near the top and gives top right.
    void cornerFollowsTheTray() {
        QCOMPARE(PanelGeometry::cornerFor(std::nullopt, screen), Corner::topRight);
        QCOMPARE(PanelGeometry::cornerFor(QRectF(1250, 2, 24, 24), screen), Corner::bottomRight);
        QCOMPARE(PanelGeometry::cornerFor(QRectF(1250, 870, 24, 24), screen), Corner::topRight);
    }

    // Each open routes afresh. isShown drops at once on close while the widget stays visible until
    // the slide has run. After signing in, with both permissions granted, the next open lands on
    // settings.
    void openShowsAndRoutesAgain() {
        Panel p;
        p.auth.signedOut = true;
        p.controller.open();
        QVERIFY(p.controller.isShown());
        QVERIFY(p.controller.state() == CompanionPanelState::signIn());
        p.settle();
        QCOMPARE(p.controller.overviewPanel()->height(), 400);
        p.controller.close();
        QVERIFY(!p.controller.isShown());
        p.settle();
        QVERIFY(!p.controller.overviewPanel()->isVisible());

        p.auth.signedOut = false; // signed in elsewhere meanwhile
        p.controller.open();
        QVERIFY(p.controller.state() == CompanionPanelState::settings());
        QVERIFY(p.controller.isShown());
    }

    // Showing with the default fakes routes to settings, so routing to settings again builds
    // nothing. Each different state costs exactly one build, including a move between two
    // onboarding steps.
    void routeRebuildsOnlyOnChange() {
        Panel p;
        p.controller.show();
        const int builds = p.overviewBuilds;
        p.controller.route(CompanionPanelState::settings());
        QCOMPARE(p.overviewBuilds, builds);
        p.controller.route(CompanionPanelState::onboarding(OnboardingStep::accessibility));
        QCOMPARE(p.overviewBuilds, builds + 1);
        p.controller.route(CompanionPanelState::onboarding(OnboardingStep::microphone));
        QCOMPARE(p.overviewBuilds, builds + 2);
    }

    // Toggling a different card swaps the variant once switchOutDuration has passed and builds the
    // new detail page, giving two builds in all. Toggling the same card hides the detail, and the
    // widget stops being visible only after the slide.
    void detailTogglesSwitchesAndHides() {
        Panel p;
        p.controller.show();
        p.controller.toggleDetail(DetailVariant::languages);
        QVERIFY(p.controller.isDetailShown());
        p.settle();
        // The widget's geometry equals the detail target only after it passes through
        // DesktopScreens::toScreen, not the raw target.
        QCOMPARE(p.controller.detailPanel()->geometry(), DesktopScreens::toScreen(p.controller.detailTarget()));
        QCOMPARE(p.controller.detailTarget(), p.controller.overviewTarget().translated(-372, 0));

        p.controller.toggleDetail(DetailVariant::vocabulary); // another card: cross-fade
        p.clock.advance(CompanionPanelController::switchOutDuration);
        QCOMPARE(p.controller.detailVariant(), DetailVariant::vocabulary);
        QCOMPARE(p.detailBuilds, (QList{DetailVariant::languages, DetailVariant::vocabulary}));
        QVERIFY(p.controller.isDetailShown());

        p.controller.toggleDetail(DetailVariant::vocabulary); // the same card again: hidden
        QVERIFY(!p.controller.isDetailShown());
        p.settle();
        QVERIFY(!p.controller.detailPanel()->isVisible());
    }

    // The first Escape only hides the detail and leaves the overview shown; a second Escape, after
    // the slide, closes the panel.
    void escapeClosesTheDetailFirst() {
        Panel p;
        p.controller.show();
        p.controller.toggleDetail(DetailVariant::settings);
        p.settle();
        p.controller.handleEscape();
        QVERIFY(!p.controller.isDetailShown());
        QVERIFY(p.controller.isShown());
        p.settle();
        p.controller.handleEscape();
        QVERIFY(!p.controller.isShown());
    }

    // focusLeft is judged only after focusCheckDelay, by where focus then is. Focus on the detail
    // panel keeps both open. With suppressResignDismiss set, focus going to an unrelated window
    // leaves the panel shown. Once it is cleared, the same check closes the panel.
    void focusMovingBetweenThePanelsKeepsThemOpen() {
        Panel p;
        p.controller.show();
        p.controller.toggleDetail(DetailVariant::languages);
        p.settle();
        p.controller.detailPanel()->activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), p.controller.detailPanel()->windowHandle());
        p.controller.focusLeft();
        p.clock.advance(CompanionPanelController::focusCheckDelay);
        QVERIFY(p.controller.isShown());

        p.controller.suppressResignDismiss = true; // the user was sent to the desktop's settings
        QWindow other;
        other.show();
        other.requestActivate();
        QTRY_COMPARE(QGuiApplication::focusWindow(), &other);
        p.clock.advance(1s);
        QVERIFY(p.controller.isShown());

        p.controller.suppressResignDismiss = false;
        p.controller.focusLeft();
        p.clock.advance(CompanionPanelController::focusCheckDelay);
        QVERIFY(!p.controller.isShown());
    }

    // advanceFromSignIn routes again from the current fakes: now signed in with no microphone, it
    // picks the microphone onboarding step and keeps the panel shown.
    void advanceFromSignInShowsTheNextState() {
        Panel p;
        p.auth.signedOut = true;
        p.controller.open();
        p.auth.signedOut = false;
        p.permissions.microphone = false;
        p.controller.advanceFromSignIn();
        QVERIFY(p.controller.state() == CompanionPanelState::onboarding(OnboardingStep::microphone));
        QVERIFY(p.controller.isShown());
    }
};

QTEST_MAIN(CompanionPanelTest)
#include "tst_companionpanel.moc"
