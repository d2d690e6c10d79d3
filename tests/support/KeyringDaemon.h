#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTest>

namespace parlanote::test {

// gnome-keyring-daemon serving the Secret Service on the current session bus, its keyrings in `dataFolder`:
// unlocked (the login keyring, made on first start) or, when `unlocked` is false, as it starts at login
// without a password: locked. Stopped when it goes.
class KeyringDaemon {
public:
    static constexpr auto busName = "org.freedesktop.secrets";

    explicit KeyringDaemon(const QString& dataFolder, bool unlocked = true) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", dataFolder);
        m_process.setProcessEnvironment(environment);
        QStringList arguments{"--foreground", "--components=secrets"};
        if (unlocked)
            arguments << "--unlock";
        m_process.start("gnome-keyring-daemon", arguments);
        if (unlocked) {
            m_process.write("test password");
            m_process.closeWriteChannel();
        }
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && !isServing() && m_process.state() != QProcess::NotRunning)
            QTest::qWait(20);
    }
    ~KeyringDaemon() { stop(); }

    static bool isServing() { return QDBusConnection::sessionBus().interface()->isServiceRegistered(busName); }

    void stop() {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired() && isServing())
            QTest::qWait(20);
    }

private:
    QProcess m_process;
};

} // namespace parlanote::test
