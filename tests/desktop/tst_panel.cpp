// The companion panel on a real desktop: a click on the tray icon opens it with the keyboard focus in
// it, Escape closes the detail and then the overview, and another window taking the focus closes it.
#include "DesktopFixture.h"
#include "core/account/AccountStore.h"
#include "core/support/NotificationCenter.h"
#include "support/DesktopQueries.h"
#include "support/FakeAuthService.h"
#include "ui/hud/DesktopScreens.h"
#include "ui/menubar/MenuBarController.h"
#include "ui/menubar/TrayPanelLink.h"
#include "ui/panel/CompanionPanelController.h"
#include "ui/panel/PanelWindow.h"

#include <QApplication>
#include <QLineEdit>

using namespace parlanote;
using namespace parlanote::test;

namespace {

// Completes at once with a new random id and a fixed address; MenuBarController receives it as its
// account fetch and the cancel token is ignored.
QCoro::Task<MeResponse> signedIn() {
    co_return MeResponse{QUuid::createUuid(), QStringLiteral("ada@example.com")};
}

// Reports both microphone and accessibility as granted on every call.
struct AllGranted final : PermissionsObserving {
    bool microphoneGranted() const override { return true; }
    bool accessibilityGranted() const override { return true; }
};

// Each page is a fixed-size QLineEdit named "field", so the test can find it with findChild and
// read back what xdotool typed.
QWidget* fieldPage() {
    auto* page = new QLineEdit;
    page->setObjectName("field");
    page->setFixedSize(360, 120);
    return page;
}

} // namespace

class PanelDesktopTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(qgetenv("DISPLAY").size() > 0, "run inside scripts/desktop-session"); }

    void trayClickOpensThePanelWithTheFocus() {
        SystemClock clock;
        FakeWorkspace workspace;
        AllGranted permissions;
        FakeAuthService auth;
        NotificationCenter notifications;
        AccountStore account;
        MenuBarController menuBar([](CancelToken) { return signedIn(); }, clock, workspace, notifications, account);
        // Both the overview and detail factories return a field page; the geometry callbacks use
        // the visible frame of the screen under the pointer and the top-right corner.
        CompanionPanelController panel(
            CompanionPanelStateRouter(permissions, auth, true), clock,
            {[](const CompanionPanelState&, CompanionPanelController&) { return fieldPage(); },
             [](DetailVariant, CompanionPanelController&) { return fieldPage(); }},
            {[] { return DesktopScreens::visibleFrameAt(DesktopScreens::pointerLocation()); },
             [] { return PanelGeometry::Corner::topRight; }});
        linkTrayToPanel(menuBar, panel);
        QtTarget target;
        QVERIFY(target.waitUntilFocused());

        // The tray icon embeds asynchronously, so its geometry is polled until it exists.
        QTRY_VERIFY(embeddedTrayIcon(QCoreApplication::applicationName()));
        const QPoint icon = embeddedTrayIcon(QCoreApplication::applicationName())->center();
        QVERIFY(run("xdotool", {"mousemove", QString::number(icon.x()), QString::number(icon.y()), "click", "1"}));
        QTRY_VERIFY(panel.isShown());
        // The active window becoming "Parlanote" shows the panel took the keyboard focus from the
        // target.
        QTRY_COMPARE(activeWindowName(), QStringLiteral("Parlanote"));
        QVERIFY(run("xdotool", {"type", "--delay", "5", "hi"}));
        QTRY_COMPARE(panel.overviewPanel()->findChild<QLineEdit*>("field")->text(), QStringLiteral("hi"));

        panel.toggleDetail(DetailVariant::vocabulary);
        // Lets the detail appear for 300 ms before Escape is sent.
        QTest::qWait(300);
        QVERIFY(run("xdotool", {"key", "Escape"}));
        // The first Escape closes only the detail; the panel must stay shown until the second.
        QTRY_VERIFY(!panel.isDetailShown());
        QVERIFY(panel.isShown());
        QVERIFY(run("xdotool", {"key", "Escape"}));
        QTRY_VERIFY(!panel.isShown());

        // Open again, then the user clicks into another window: the panel goes.
        menuBar.onMenuBarClick();
        QTRY_COMPARE(activeWindowName(), QStringLiteral("Parlanote"));
        // --sync makes xdotool wait until the target window is really active, and that focus
        // change alone must close the panel.
        QVERIFY(run("xdotool", {"search", "--name", "Parlanote Qt target", "windowactivate", "--sync"}));
        QTRY_VERIFY(!panel.isShown());
        QCOMPARE(activeWindowName(), QStringLiteral("Parlanote Qt target"));
    }
};

QTEST_MAIN(PanelDesktopTest)
#include "tst_panel.moc"
