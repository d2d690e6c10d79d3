// The tray item in the headless desktop's tray: it appears, a real left click reaches the application,
// a right click opens the menu whose "Quit Parlanote" ends it.
#include "DesktopFixture.h"
#include "support/ManualClock.h"
#include "support/TaskRunner.h"
#include "ui/menubar/MenuBarController.h"

#include <QApplication>
#include <QMenu>
#include <QRegularExpression>

using namespace parlanote;
using namespace parlanote::test;

namespace {

QCoro::Task<MeResponse> signedIn() {
    co_return MeResponse{QUuid::createUuid(), QStringLiteral("ada@example.com")};
}

// Qt does not know where an XEmbed tray put the icon: the window tree does (the embedded window carries
// the application's name).
std::optional<QPoint> embeddedIconCentre() {
    QProcess tree;
    tree.start("xwininfo", {"-root", "-tree"});
    tree.waitForFinished(5000);
    const QRegularExpression line(QStringLiteral("\\(\"%1\" \"%1\"\\)\\s+(\\d+)x(\\d+)\\+\\S+\\s+\\+(\\d+)\\+(\\d+)")
                                      .arg(QCoreApplication::applicationName()));
    for (const QString& text : QString::fromUtf8(tree.readAllStandardOutput()).split('\n')) {
        const auto match = line.match(text);
        if (match.hasMatch() && match.captured(1).toInt() > 1)
            return QPoint(match.captured(3).toInt() + match.captured(1).toInt() / 2,
                          match.captured(4).toInt() + match.captured(2).toInt() / 2);
    }
    return std::nullopt;
}

bool click(QPoint at, int button) {
    return run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
                           QString::number(button)});
}

} // namespace

class TrayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(qgetenv("DISPLAY").size() > 0, "run inside scripts/desktop-session"); }

    void clicksOnTheTrayIcon() {
        ManualClock clock;
        FakeWorkspace workspace;
        MenuBarController menuBar([](CancelToken) { return signedIn(); }, clock, workspace);
        int clicks = 0;
        int quits = 0;
        menuBar.onMenuBarClick = [&] { ++clicks; };
        menuBar.onQuit = [&] { ++quits; };
        QTRY_VERIFY(QSystemTrayIcon::isSystemTrayAvailable());
        QTRY_VERIFY(embeddedIconCentre());
        const QPoint icon = *embeddedIconCentre();
        qInfo("tray icon at %d,%d", icon.x(), icon.y());

        QVERIFY(click(icon, 1));
        QTRY_COMPARE(clicks, 1);

        QVERIFY(click(icon, 3));
        QTRY_VERIFY(menuBar.menu().isVisible());
        QCOMPARE(clicks, 1);
        QAction* quit = menuBar.menu().actions().last();
        const QPoint item = menuBar.menu().mapToGlobal(menuBar.menu().actionGeometry(quit).center());
        QVERIFY(click(item, 1));
        QTRY_COMPARE(quits, 1);
        QCOMPARE(clicks, 1);
    }
};

QTEST_MAIN(TrayTest)
#include "tst_tray.moc"
