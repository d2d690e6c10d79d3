// Runs inside scripts/desktop-session: a real X server, window manager and accessibility bus.
#include "core/hotkey/HotkeyManager.h"
#include "core/paste/PasteController.h"
#include "core/paste/PasteError.h"
#include "core/paste/PermissionsManager.h"
#include "core/support/NotificationCenter.h"
#include "core/support/SystemClock.h"
#include "platform/linux/AtspiAccessibilityService.h"
#include "platform/linux/DesktopWorkspace.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/linux/X11Display.h"
#include "platform/linux/X11HotKeyRegistrar.h"
#include "platform/linux/X11KeyEventMonitor.h"
#include "platform/linux/XTestKeySynthesizer.h"
#include "support/FakeDesktop.h"
#include "support/TaskRunner.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <X11/Xlib.h>

using namespace parlanote;
using namespace parlanote::test;

namespace {

bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

void xdotool(const QStringList& arguments) {
    QVERIFY(run("xdotool", arguments));
}

void setAccessibilityBus(bool enabled) {
    run("gdbus",
        {"call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus", "--method",
         "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled", enabled ? "<true>" : "<false>"});
}

// A Qt text window in a process of its own; onBus false hides it from the accessibility bus.
class QtTarget {
public:
    explicit QtTarget(bool onBus = true) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", onBus ? "1" : "0");
        if (!onBus)
            environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        environment.remove("QT_QPA_PLATFORM");
        m_process.setProcessEnvironment(environment);
        m_process.start(QCoreApplication::applicationDirPath() + "/qt_text_target", {m_dir.filePath("text")});
    }
    ~QtTarget() {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    bool waitUntilFocused() {
        for (int i = 0; i < 500 && !m_process.canReadLine(); ++i)
            QTest::qWait(20);
        return m_process.readLine().trimmed() == "ready";
    }
    QString text() const {
        QFile file(m_dir.filePath("text"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    qint64 processId() const { return m_process.processId(); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

// The real desktop services, as the application wires them.
struct Desktop {
    X11Display display;
    SystemClock clock;
    XTestKeySynthesizer keys{display};
    AtspiAccessibilityService accessibility;
    QtPasteboard pasteboard;
    DesktopWorkspace workspace;
    FakeMicrophone microphone;
    PermissionsManager permissions{accessibility, keys, microphone, workspace, clock};
    PasteController paste{
        permissions, accessibility, pasteboard, keys, workspace, clock, QCoreApplication::applicationPid()};
    X11HotKeyRegistrar registrar{display};
    X11KeyEventMonitor monitor{display};
};

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(qgetenv("DISPLAY").size() > 0, "run inside scripts/desktop-session");
        Desktop desktop;
        QVERIFY(desktop.display.isOpen());
        QVERIFY(desktop.keys.isAvailable());
        QVERIFY(desktop.accessibility.isEnabled());
    }

    void grabbedChordReachesUsNotTheFocusedApplication() {
        Desktop desktop;
        HotkeyManager manager(desktop.registrar, desktop.monitor);
        int toggles = 0;
        manager.onToggleRequest = [&] { ++toggles; };
        QVERIFY(manager.registerShortcut(49, 2048)); // Option-Space
        QtTarget target;
        QVERIFY(target.waitUntilFocused());
        xdotool({"type", "--delay", "5", "ab"});
        QTRY_COMPARE(target.text(), QStringLiteral("ab"));
        xdotool({"key", "alt+space"});
        QTRY_COMPARE(toggles, 1);
        xdotool({"type", "c"});
        QTRY_COMPARE(target.text(), QStringLiteral("abc")); // no space reached it
    }

    void chordTakenByAnotherClientFails() {
        X11Display other;
        const KeyCode space = XKeysymToKeycode(other.display(), XStringToKeysym("space"));
        XGrabKey(other.display(), space, Mod1Mask, other.rootWindow(), False, GrabModeAsync, GrabModeAsync);
        XSync(other.display(), False);
        Desktop desktop;
        HotkeyManager manager(desktop.registrar, desktop.monitor);
        QVERIFY(!manager.registerShortcut(49, 2048));
        QCOMPARE(manager.lastError()->description(), QStringLiteral("Failed to register hotkey (OSStatus: 10)."));
    }

    void optionHeldAloneTogglesAndReleases() {
        Desktop desktop;
        HotkeyManager manager(desktop.registrar, desktop.monitor);
        QStringList requests;
        manager.onToggleRequest = [&] { requests << "toggle"; };
        manager.onReleaseRequest = [&] { requests << "release"; };
        QVERIFY(manager.registerShortcut(-1, 2048));
        xdotool({"keydown", "alt", "keydown", "shift", "keyup", "shift", "keyup", "alt"});
        QTRY_COMPARE(requests, (QStringList{"toggle", "release"}));

        int announced = 0;
        Subscription observer =
            NotificationCenter::shared().addObserver(NotificationCenter::hotkeyPressed, [&] { ++announced; });
        manager.suspended = true;
        xdotool({"keydown", "alt", "keyup", "alt"});
        QTRY_COMPARE(announced, 1);
        QTest::qWait(100);
        QCOMPARE(requests.size(), 2);
    }

    void escapeIsSeenWhileAnotherApplicationHasFocus() {
        Desktop desktop;
        QtTarget target;
        QVERIFY(target.waitUntilFocused());
        QList<int> keys;
        const auto token = desktop.monitor.install(KeyEventMonitor::keyDownMask,
                                                   [&](const KeyEvent& event) { keys << event.keyCode; });
        QVERIFY(token);
        xdotool({"key", "Escape"});
        QTRY_VERIFY(keys.contains(53));
        desktop.monitor.remove(*token);
    }

    void pasteIntoAnApplicationOnTheBus() {
        Desktop desktop;
        QtTarget target;
        QVERIFY(target.waitUntilFocused());
        QString text = QStringLiteral("Grüße aus Köln — 東京 ");
        text = text.repeated(200); // several thousand characters
        QCOMPARE(runTask(desktop.paste.paste(text)), PasteResult::directInsert);
        QTRY_COMPARE(target.text(), text);
    }

    void pasteIntoAnApplicationOffTheBusUsesTheClipboard_data() {
        QTest::addColumn<QString>("layout");
        QTest::newRow("us") << "us";
        QTest::newRow("dvorak") << "dvorak";
    }

    void pasteIntoAnApplicationOffTheBusUsesTheClipboard() {
        QFETCH(QString, layout);
        if (layout == "dvorak")
            QVERIFY(run("setxkbmap", {"-layout", "us", "-variant", "dvorak"}));
        Desktop desktop;
        QtTarget target(false);
        QVERIFY(target.waitUntilFocused());
        const PasteResult result = runTask(desktop.paste.paste("pasted through the clipboard"));
        run("setxkbmap", {"-layout", "us"});
        QCOMPARE(result, PasteResult::noFocusedElement);
        QTRY_COMPARE(target.text(), QStringLiteral("pasted through the clipboard"));
        QCOMPARE(desktop.pasteboard.text(), QStringLiteral("pasted through the clipboard"));
    }

    void pasteIntoOurOwnWindowIsNoFocusedElement() {
        Desktop desktop;
        QLineEdit field;
        field.show();
        field.activateWindow();
        QTRY_VERIFY(field.hasFocus());
        QCOMPARE(desktop.paste.tryInsertTextViaAccessibility("mine"), PasteResult::noFocusedElement);
    }

    void untrustedPastesNothing() {
        Desktop desktop;
        QVERIFY(desktop.pasteboard.setText("untouched"));
        setAccessibilityBus(false);
        TaskProbe<PasteResult> probe(desktop.paste.paste("secret"));
        setAccessibilityBus(true);
        QVERIFY(probe.waitUntilDone());
        QVERIFY_THROWS_EXCEPTION(PasteError, probe.result());
        QCOMPARE(desktop.pasteboard.text(), QStringLiteral("untouched"));
    }

    void pasteIntoAGtkApplication() {
        Desktop desktop;
        QProcess zenity;
        zenity.start("zenity", {"--entry", "--title", "Parlanote GTK target", "--text", "Type here"});
        QVERIFY(run("xdotool", {"search", "--sync", "--name", "Parlanote GTK target"}));
        QTest::qWait(300); // the entry takes the focus after the window maps
        // Whichever path reaches it (here GTK does not join the accessibility bus, so the clipboard does),
        // the text must land.
        const PasteResult result = runTask(desktop.paste.paste("Grüße from GTK"));
        qInfo("GTK target reached by: %s", qPrintable(rawValue(result)));
        QTest::qWait(200);
        xdotool({"key", "Return"});
        QVERIFY(zenity.waitForFinished(5000));
        QCOMPARE(QString::fromUtf8(zenity.readAllStandardOutput()).trimmed(), QStringLiteral("Grüße from GTK"));
    }
};

QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
