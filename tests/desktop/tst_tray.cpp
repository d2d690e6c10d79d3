// The tray item in the headless desktop's tray: it appears, a real left click reaches the application,
// a right click opens the menu whose "Quit Parlanote" ends it.
#include "DesktopFixture.h"
#include "core/account/AccountStore.h"
#include "core/support/NotificationCenter.h"
#include "support/DesktopQueries.h"
#include "support/ManualClock.h"
#include "support/TaskRunner.h"
#include "ui/menubar/MenuBarController.h"

#include <QApplication>
#include <QMenu>

using namespace parlanote;
using namespace parlanote::test;

namespace {

QCoro::Task<MeResponse> signedIn() {
    co_return MeResponse{QUuid::createUuid(), QStringLiteral("ada@example.com")};
}

QString gdbus(const QStringList& arguments) {
    QProcess call;
    call.start("gdbus", QStringList{"call", "--session"} + arguments);
    // The item lives in this process: its calls are answered by our event loop, which must keep running.
    for (int waited = 0; waited < 5000 && call.state() != QProcess::NotRunning; waited += 10)
        QTest::qWait(10);
    return call.exitCode() == 0 ? QString::fromUtf8(call.readAllStandardOutput()) : QString();
}

// The StatusNotifierItem host's side: the items the watcher knows, and the calls a host makes on one.
class StatusNotifierHost {
public:
    bool findItem() {
        const QString items = gdbus({"--dest", "org.kde.StatusNotifierWatcher", "--object-path",
                                     "/StatusNotifierWatcher", "--method", "org.freedesktop.DBus.Properties.Get",
                                     "org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems"});
        const auto match = QRegularExpression("'([^'/]+)(/[^']*)?'").match(items);
        m_service = match.captured(1);
        return match.hasMatch();
    }
    bool itemCall(const QString& method) {
        return !gdbus({"--dest", m_service, "--object-path", "/StatusNotifierItem", "--method",
                       "org.kde.StatusNotifierItem." + method, "0", "0"})
                    .isNull();
    }
    QString toolTip() {
        return gdbus({"--dest", m_service, "--object-path", "/StatusNotifierItem", "--method",
                      "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierItem", "ToolTip"});
    }
    // Clicks a menu entry by its label, as the host does when the user picks it.
    bool clickMenuEntry(const QString& label) {
        const QString layout = gdbus({"--dest", m_service, "--object-path", "/MenuBar", "--method",
                                      "com.canonical.dbusmenu.GetLayout", "0", "int32 -1", "@as []"});
        const auto match = QRegularExpression("\\((\\d+), \\{[^}]*'label': <'" + label + "'>").match(layout);
        return match.hasMatch() && !gdbus({"--dest", m_service, "--object-path", "/MenuBar", "--method",
                                           "com.canonical.dbusmenu.Event", match.captured(1), "clicked", "<0>", "0"})
                                        .isNull();
    }

private:
    QString m_service;
};

bool click(QPoint at, int button) {
    return run("xdotool",
               {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", QString::number(button)});
}

} // namespace

class TrayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(qgetenv("DISPLAY").size() > 0, "run inside scripts/desktop-session"); }

    void clicksOnTheTrayIcon() {
        ManualClock clock;
        FakeWorkspace workspace;
        NotificationCenter notifications;
        AccountStore account;
        MenuBarController menuBar([](CancelToken) { return signedIn(); }, clock, workspace, notifications, account);
        int clicks = 0;
        int quits = 0;
        menuBar.onMenuBarClick = [&] { ++clicks; };
        menuBar.onQuit = [&] { ++quits; };
        // The tray's host starts beside the test: on a busy machine it takes its time.
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 30000);

        if (qEnvironmentVariable("PARLANOTE_TRAY") == "sni") {
            StatusNotifierHost host;
            QTRY_VERIFY_WITH_TIMEOUT(host.findItem(), 30000);
            QVERIFY(host.itemCall("Activate"));
            QTRY_COMPARE(clicks, 1);
            QVERIFY(host.itemCall("ContextMenu")); // the host shows the exported menu itself
            QVERIFY(host.itemCall("SecondaryActivate"));
            QTRY_COMPARE(clicks, 2);
            menuBar.setFlowState(MenuBarFlowState::recording());
            QTRY_VERIFY(host.toolTip().contains("Parlanote : recording"));
            QVERIFY(host.clickMenuEntry("Quit Parlanote"));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(embeddedTrayIcon(QCoreApplication::applicationName()), 30000);
            const QPoint icon = embeddedTrayIcon(QCoreApplication::applicationName())->center();
            QVERIFY(click(icon, 1));
            QTRY_COMPARE(clicks, 1);
            QVERIFY(click(icon, 3));
            QTRY_VERIFY(menuBar.menu().isVisible());
            QAction* quit = menuBar.menu().actions().last();
            QVERIFY(click(menuBar.menu().mapToGlobal(menuBar.menu().actionGeometry(quit).center()), 1));
        }
        QTRY_COMPARE(quits, 1);
        QVERIFY(clicks <= 2);
    }
};

QTEST_MAIN(TrayTest)
#include "tst_tray.moc"
