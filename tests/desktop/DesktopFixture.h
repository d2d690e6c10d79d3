#pragma once

// What the desktop tests share: the real desktop services as the application wires them, and target
// applications to type and paste into, each in a process of its own.
#include "core/paste/PasteController.h"
#include "core/paste/PermissionsManager.h"
#include "core/support/SystemClock.h"
#include "platform/linux/AtspiAccessibilityService.h"
#include "platform/linux/DesktopWorkspace.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/linux/X11ActiveWindow.h"
#include "platform/linux/X11Display.h"
#include "platform/linux/X11HotKeyRegistrar.h"
#include "platform/linux/X11KeyEventMonitor.h"
#include "platform/linux/XTestKeySynthesizer.h"
#include "support/FakeDesktop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace parlanote::test {

inline bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

inline void setAccessibilityBus(bool enabled) {
    run("gdbus",
        {"call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus", "--method",
         "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled", enabled ? "<true>" : "<false>"});
}

// A Qt text window in a process of its own.
class QtTarget {
public:
    enum class Exposure {
        always,     // on the accessibility bus whatever its switch says
        followsBus, // as an ordinary Qt application: exposed when the switch is on
        never       // cannot reach the session bus at all
    };

    enum class Field { text, password };

    explicit QtTarget(Exposure exposure = Exposure::always, Field field = Field::text) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        if (exposure == Exposure::always)
            environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        if (exposure == Exposure::never)
            environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        environment.remove("QT_QPA_PLATFORM");
        m_process.setProcessEnvironment(environment);
        QStringList arguments{m_dir.filePath("text")};
        if (field == Field::password)
            arguments << "--password";
        m_process.start(QCoreApplication::applicationDirPath() + "/qt_text_target", arguments);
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

// A GTK 3 entry dialog, or a password dialog; finish() presses Return and returns what it held.
class GtkTarget {
public:
    explicit GtkTarget(bool password = false) {
        m_process.start("zenity",
                        password ? QStringList{"--password", "--title", "Parlanote GTK target"}
                                 : QStringList{"--entry", "--title", "Parlanote GTK target", "--text", "Type here"});
        // GTK starts the accessibility registry on its way up, which can take a while on a busy machine.
        for (int waited = 0; waited < 60000 && !m_shown; waited += 100) {
            m_shown = run("xdotool", {"search", "--onlyvisible", "--name", "Parlanote GTK target"});
            if (!m_shown)
                QTest::qWait(100);
        }
        QTest::qWait(300); // the entry takes the focus after the window maps
    }
    ~GtkTarget() {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    bool shown() const { return m_shown; }
    QString finish() {
        run("xdotool", {"key", "Return"});
        if (!m_process.waitForFinished(5000))
            return QStringLiteral("(still open)");
        return QString::fromUtf8(m_process.readAllStandardOutput()).trimmed();
    }

private:
    QProcess m_process;
    bool m_shown = false;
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
    PermissionsManager permissions{accessibility, keys, microphone, clock};
    X11ActiveWindow activeWindow{display};
    PasteController paste{{permissions, accessibility, pasteboard, keys, activeWindow, workspace},
                          clock,
                          QCoreApplication::applicationPid()};
    X11HotKeyRegistrar registrar{display};
    X11KeyEventMonitor monitor{display};
};

// The longest time the event loop went without running, measured by a 5 ms timer while it lives.
class MainThreadStallMeter {
public:
    MainThreadStallMeter() {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(5);
        m_clock.start();
    }
    // Includes the time since the last tick, for a stall still going on.
    qint64 longestMs() {
        tick();
        return m_longest;
    }

private:
    void tick() { m_longest = std::max(m_longest, m_clock.restart()); }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

} // namespace parlanote::test
