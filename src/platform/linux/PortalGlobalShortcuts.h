#pragma once

#include "core/system/HotKeyRegistrar.h"
#include "core/system/KeyEventMonitor.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QVariantMap>
#include <map>

namespace parlanote {

// One entry of the portal's shortcut lists (D-Bus signature (sa{sv})).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

// The shortcut on a Wayland session, through the desktop portal's GlobalShortcuts interface (KDE Plasma,
// GNOME 48 and later, Hyprland): the compositor owns the keys, asks the user once, and tells us when the
// chord goes down (Activated) and up (Deactivated). Two shortcuts are bound: "dictate", with the stored
// chord as the preferred trigger, and "cancel", with none (the user may give it one in the desktop's
// settings); the cancel shortcut reaches key monitors as an Escape press, as Escape does on X11.
// Binding is asynchronous: registerHotKey() answers at once and a refusal arrives through onFailed.
class PortalGlobalShortcuts final : public QObject, public HotKeyRegistrar, public KeyEventMonitor {
    Q_OBJECT

public:
    static constexpr int unnamedKey = -2;
    static constexpr int notOffered = -3;

    explicit PortalGlobalShortcuts(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~PortalGlobalShortcuts() override;

    // Whether a portal on this bus offers global shortcuts at all (a round trip, at most half a second).
    static bool isOffered(const QDBusConnection& bus = QDBusConnection::sessionBus());
    // The portal's trigger string for a stored chord ("ALT+space"); empty when the key has no name.
    static QString preferredTrigger(quint32 keyCode, quint32 modifiers);

    int installHandler(PressedHandler handler) override;
    void removeHandler() override;
    void installReleaseHandler(ReleasedHandler handler) override;
    int registerHotKey(quint32 keyCode, quint32 modifiers, HotKeyID id) override;
    int unregisterHotKey() override;

    std::optional<int> install(quint64 mask, std::function<void(const KeyEvent&)> handler) override;
    void remove(int token) override;

    // What the desktop says the dictate shortcut is, in its own words ("Alt+Space"); empty until bound.
    QString boundTrigger() const { return m_boundTrigger; }
    // Why the last binding gave no shortcut, in plain words; empty while bound or binding.
    QString failure() const { return m_failure; }
    // After a binding: the trigger the desktop settled on, or why there is none, in plain words.
    std::function<void(const QString& trigger)> onBound;
    std::function<void(const QString& reason)> onFailed;

private slots:
    void handleSignal(const QDBusMessage& signal);

private:
    void createSession();
    void bindShortcuts();
    void closeSession();
    // A request of the current session; granted() runs when the portal grants it.
    void request(const QString& method, const QVariantList& arguments, std::function<void(const QVariantMap&)> granted);
    void readBound(const QList<PortalShortcut>& shortcuts);
    void fail(const QString& reason);

    QDBusConnection m_bus;
    PressedHandler m_pressed;
    ReleasedHandler m_released;
    HotKeyID m_id{};
    QString m_trigger;
    QString m_session;
    QString m_boundTrigger;
    QString m_failure;
    int m_generation = 0;
    std::map<int, std::function<void(const KeyEvent&)>> m_monitors;
    int m_nextMonitor = 0;
};

} // namespace parlanote

Q_DECLARE_METATYPE(parlanote::PortalShortcut)
