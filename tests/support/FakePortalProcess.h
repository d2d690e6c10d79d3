/*
 * Runs the fake portal program as a child process for one test and steers it over the session bus.
 * The constructor waits up to five seconds for the child's first output line; the destructor
 * terminates the child and waits up to two seconds. Every steering method is a blocking method
 * call on the fake's control interface, sent to the portal's own name and path.
 */
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QVariantMap>

namespace parlanote::test {

// fake-shortcuts-portal started for one test, and its steering interface (see FakeShortcutsPortal.h).
class FakePortalProcess {
public:
    explicit FakePortalProcess(const QString& program) {
        // The child's errors go to the test's own stderr, while stdout stays readable for the
        // ready line.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, {});
        // Ready only if output arrives within 5000 ms and its first line, trimmed, is exactly
        // ready; any other first line leaves isReady false.
        m_ready = m_process.waitForReadyRead(5000) && m_process.readLine().trimmed() == "ready";
    }
    ~FakePortalProcess() {
        m_process.terminate();
        m_process.waitForFinished(2000);
    }
    bool isReady() const { return m_ready; }

    void activate(const QString& shortcut) { call(QStringLiteral("Activate"), {shortcut}); }
    void deactivate(const QString& shortcut) { call(QStringLiteral("Deactivate"), {shortcut}); }
    void changeTrigger(const QString& description) { call(QStringLiteral("ChangeTrigger"), {description}); }
    void setDecline(bool decline) { call(QStringLiteral("SetDecline"), {decline}); }
    void revokeKeyboard() { call(QStringLiteral("RevokeKeyboard"), {}); }
    void setColorScheme(uint scheme) { call(QStringLiteral("SetColorScheme"), {scheme}); }
    void setBindsNothing(bool nothing) { call(QStringLiteral("SetBindsNothing"), {nothing}); }
    void setSession(const QString& path) {
        call(QStringLiteral("SetSession"), {QVariant::fromValue(QDBusObjectPath(path))});
    }
    QVariantMap state() {
        const QDBusMessage reply = call(QStringLiteral("State"), {});
        // The State reply carries the map as its first argument.
        return qdbus_cast<QVariantMap>(reply.arguments().value(0));
    }

private:
    QDBusMessage call(const QString& method, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                              QStringLiteral("/org/freedesktop/portal/desktop"),
                                                              QStringLiteral("io.parlanote.FakePortal"), method);
        message.setArguments(arguments);
        // Blocks for up to 2000 ms; only state() reads the reply.
        return QDBusConnection::sessionBus().call(message, QDBus::Block, 2000);
    }

    QProcess m_process;
    bool m_ready = false;
};

} // namespace parlanote::test
