#pragma once

#include "platform/linux/PortalGlobalShortcuts.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QStringList>

namespace parlanote::test {

// The desktop portal's GlobalShortcuts interface, as a compositor's portal answers it: sessions,
// bindings (approved, or declined), and the Activated, Deactivated and ShortcutsChanged signals on
// demand; and its RemoteDesktop interface for a keyboard (granted with a restore token, or declined). It runs as a
// process of its own (fake-shortcuts-portal), so that clients wait on it as on the real one; tests steer and read it
// through io.parlanote.FakePortal on the same object:
//   Activate(s id), Deactivate(s id), ChangeTrigger(s description), SetDecline(b), SetSession(o),
//   SetBindsNothing(b) (granted, with no shortcut bound: KDE 5.27 for an application outside a sandbox),
//   RevokeKeyboard() (the user took the keyboard back: the session closes, keysyms are refused),
//   SetColorScheme(u) (the Settings interface's appearance color-scheme, 1 at first: dark),
//   State() -> a{sv} {session, preferredTriggers, closedSessions, bound, keysyms ("keysym:state"),
//                     restoreTokens (as SelectDevices was given them)}
class FakeShortcutsPortal final : public QDBusVirtualObject {
    Q_OBJECT

public:
    explicit FakeShortcutsPortal(QDBusConnection bus);

    // False when the portal's name could not be taken (another portal on this bus).
    bool isRunning() const { return m_running; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    bool handlePortal(const QDBusMessage& message);
    bool handleRemoteDesktop(const QDBusMessage& message);
    bool handleControl(const QDBusMessage& message);
    QString requestPath(const QDBusMessage& message, const QVariantMap& options) const;
    void respondLater(const QString& request, uint response, const QVariantMap& results);
    void emitSignal(const QString& name, const QVariantList& arguments);
    void emitActivation(const QString& name, const QString& shortcut);

    QDBusConnection m_bus;
    bool m_running = false;
    bool m_decline = false;
    bool m_bindsNothing = false;
    bool m_keyboardRevoked = false;
    uint m_colorScheme = 1; // prefers dark
    int m_sessions = 0;
    QString m_session;
    QList<PortalShortcut> m_bound;
    QStringList m_preferredTriggers;
    QStringList m_closedSessions;
    QStringList m_keysyms;
    QStringList m_restoreTokens;
    int m_grants = 0;
};

} // namespace parlanote::test
