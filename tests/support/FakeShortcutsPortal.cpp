/*
 * Serves a portal's GlobalShortcuts, RemoteDesktop and Settings calls as a virtual D-Bus object,
 * plus the control interface that tests use to steer it. handleMessage routes each message by
 * interface to handlePortal, handleRemoteDesktop or handleControl. It answers property reads,
 * session closes and the appearance read itself. Request-style methods reply at once with a
 * request path built from the sender and handle_token, then send the Response signal on that path
 * from the event loop. The session, bindings, flags and recorded lists are shared state that
 * control calls change and State reads back.
 */
#include "support/FakeShortcutsPortal.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTimer>

namespace parlanote::test {

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString controlInterface = QStringLiteral("io.parlanote.FakePortal");
const QString remoteDesktopInterface = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
} // namespace

FakeShortcutsPortal::FakeShortcutsPortal(QDBusConnection bus)
    : m_bus(std::move(bus)) {
    // The shortcut type and its list must be known to the D-Bus type system before qdbus_cast or
    // fromValue can marshal them in bindings and signals.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    // Running only when both registrations succeed; SubPath delivers messages for session and
    // request paths under the portal path to handleMessage as well.
    m_running =
        m_bus.registerVirtualObject(portalPath, this, QDBusConnection::SubPath) && m_bus.registerService(portalService);
}

QString FakeShortcutsPortal::introspect(const QString&) const {
    return {};
}

bool FakeShortcutsPortal::handleMessage(const QDBusMessage& message, const QDBusConnection&) {
    const QVariantList arguments = message.arguments();
    // Every Properties.Get on the shortcuts or remote desktop interface answers uint 1, whatever
    // property is named.
    if (message.interface() == u"org.freedesktop.DBus.Properties" && message.member() == u"Get" &&
        (arguments.value(0).toString() == shortcutsInterface ||
         arguments.value(0).toString() == remoteDesktopInterface))
        return m_bus.send(message.createReply(QVariant::fromValue(QDBusVariant(uint(1)))));
    if (message.interface() == u"org.freedesktop.portal.Session" && message.member() == u"Close") {
        // Every closed path is recorded, but only closing the current session clears it, so
        // closing an older one leaves the current session in place.
        m_closedSessions << message.path();
        if (message.path() == m_session)
            m_session.clear();
        return m_bus.send(message.createReply());
    }
    if (message.interface() == shortcutsInterface)
        return handlePortal(message);
    if (message.interface() == remoteDesktopInterface)
        return handleRemoteDesktop(message);
    if (message.interface() == controlInterface)
        return handleControl(message);
    // Read answers a variant inside a variant, and any key under the appearance namespace gets the
    // color scheme.
    if (message.interface() == settingsInterface && message.member() == u"Read" &&
        arguments.value(0).toString() == u"org.freedesktop.appearance")
        return m_bus.send(
            message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(m_colorScheme))))));
    // Returning false leaves the message unhandled by this object.
    return false;
}

bool FakeShortcutsPortal::handlePortal(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    if (message.member() == u"CreateSession") {
        // CreateSession's options are its first argument; the request path is replied before the
        // Response signal, as clients expect.
        const QString request = requestPath(message, qdbus_cast<QVariantMap>(arguments.value(0)));
        m_bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        // Each CreateSession makes a new numbered path, which becomes the current session: the
        // first is portalPath/session/fake/1, the second portalPath/session/fake/2.
        m_session = QStringLiteral("%1/session/fake/%2").arg(portalPath).arg(++m_sessions);
        respondLater(request, 0, {{QStringLiteral("session_handle"), m_session}});
        return true;
    }
    if (message.member() != u"BindShortcuts")
        return false;
    // BindShortcuts carries its shortcuts as the second argument and its options as the fourth.
    const QString request = requestPath(message, qdbus_cast<QVariantMap>(arguments.value(3)));
    m_bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
    if (m_decline) {
        // Response 1 is a user cancellation in the portal's Request protocol; nothing is bound,
        // and the earlier bindings stay.
        respondLater(request, 1, {});
        return true;
    }
    // In this mode the Response still succeeds but carries an empty list.
    m_bound = m_bindsNothing ? QList<PortalShortcut>() : qdbus_cast<QList<PortalShortcut>>(arguments.value(1));
    for (PortalShortcut& shortcut : m_bound) {
        // preferred_trigger is taken out of what is sent back and replaced by a description; for
        // example, CTRL+ALT+D becomes ctrl-alt-d.
        const QString preferred = shortcut.properties.take(QStringLiteral("preferred_trigger")).toString();
        // Only the dictate shortcut's wanted trigger is recorded, one entry for each binding call.
        if (shortcut.id == u"dictate")
            m_preferredTriggers << preferred;
        // Desktops describe the trigger in their own words.
        shortcut.properties.insert(QStringLiteral("trigger_description"), preferred.toLower().replace(u'+', u'-'));
    }
    respondLater(request, 0, {{QStringLiteral("shortcuts"), QVariant::fromValue(m_bound)}});
    return true;
}

// A keyboard-only remote desktop: granted (with a restore token) unless declining, and every keysym kept.
bool FakeShortcutsPortal::handleRemoteDesktop(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    const QString member = message.member();
    if (member == u"NotifyKeyboardKeysym") {
        // After RevokeKeyboard, every keysym is refused with AccessDenied.
        if (m_keyboardRevoked)
            return m_bus.send(message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("session closed")));
        // The third and fourth arguments are recorded as keysym:state, so 65 and 1 give 65:1.
        m_keysyms << QStringLiteral("%1:%2").arg(arguments.value(2).toInt()).arg(arguments.value(3).toUInt());
        return m_bus.send(message.createReply());
    }
    // Every other method here takes its options as its last argument.
    const QString request = requestPath(message, qdbus_cast<QVariantMap>(arguments.last()));
    m_bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
    if (member == u"CreateSession") {
        // The keyboard session always has this fixed path, which is the one RevokeKeyboard closes.
        respondLater(request, 0,
                     {{QStringLiteral("session_handle"), QStringLiteral("%1/session/fake/keyboard").arg(portalPath)}});
    } else if (member == u"SelectDevices") {
        // Records the restore token the client offered, or an empty string when none was given.
        m_restoreTokens
            << qdbus_cast<QVariantMap>(arguments.value(1)).value(QStringLiteral("restore_token")).toString();
        respondLater(request, 0, {});
    } else if (member == u"Start") {
        if (m_decline)
            respondLater(request, 1, {});
        else
            respondLater(request, 0,
                         {{QStringLiteral("devices"), uint(1)},
                          {QStringLiteral("restore_token"), QStringLiteral("token-%1").arg(++m_grants)}});
    } else {
        return false;
    }
    return true;
}

bool FakeShortcutsPortal::handleControl(const QDBusMessage& message) {
    const QString member = message.member();
    const QVariant argument = message.arguments().value(0);
    if (member == u"Activate" || member == u"Deactivate") {
        // The shortcut id is whatever the test passes, whether it is bound or not.
        emitActivation(member == u"Activate" ? QStringLiteral("Activated") : QStringLiteral("Deactivated"),
                       argument.toString());
    } else if (member == u"ChangeTrigger") {
        // Only the dictate binding gets the new description, then the whole bound list goes out as
        // ShortcutsChanged on the current session.
        for (PortalShortcut& shortcut : m_bound)
            if (shortcut.id == u"dictate")
                shortcut.properties.insert(QStringLiteral("trigger_description"), argument.toString());
        emitSignal(QStringLiteral("ShortcutsChanged"),
                   {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(m_bound)});
    } else if (member == u"SetDecline") {
        m_decline = argument.toBool();
    } else if (member == u"SetColorScheme") {
        m_colorScheme = argument.toUInt();
        // Announces the new value as SettingChanged, wrapped in a variant.
        QDBusMessage changed =
            QDBusMessage::createSignal(portalPath, settingsInterface, QStringLiteral("SettingChanged"));
        changed << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
                << QVariant::fromValue(QDBusVariant(m_colorScheme));
        m_bus.send(changed);
    } else if (member == u"RevokeKeyboard") {
        m_keyboardRevoked = true;
        // Closed goes out on the fixed keyboard session path.
        m_bus.send(QDBusMessage::createSignal(QStringLiteral("%1/session/fake/keyboard").arg(portalPath),
                                              QStringLiteral("org.freedesktop.portal.Session"),
                                              QStringLiteral("Closed")));
    } else if (member == u"SetBindsNothing") {
        m_bindsNothing = argument.toBool();
    } else if (member == u"SetSession") {
        // Lets a test make the current session any path, including one the client never created.
        m_session = argument.value<QDBusObjectPath>().path();
    } else if (member == u"State") {
        QStringList bound;
        for (const PortalShortcut& shortcut : m_bound)
            bound << shortcut.id;
        const QVariantMap state{{QStringLiteral("session"), m_session},
                                {QStringLiteral("preferredTriggers"), m_preferredTriggers},
                                {QStringLiteral("closedSessions"), m_closedSessions},
                                {QStringLiteral("bound"), bound},
                                {QStringLiteral("keysyms"), m_keysyms},
                                {QStringLiteral("restoreTokens"), m_restoreTokens}};
        return m_bus.send(message.createReply(QVariant::fromValue(state)));
    } else {
        return false;
    }
    // Every other control method gets an empty reply, so the test's blocking call returns.
    return m_bus.send(message.createReply());
}

// Where the portal answers: /org/freedesktop/portal/desktop/request/SENDER/TOKEN.
QString FakeShortcutsPortal::requestPath(const QDBusMessage& message, const QVariantMap& options) const {
    // The sender's unique name without its leading colon, with dots as underscores, so :1.42
    // becomes 1_42; a missing handle_token leaves the last segment empty.
    QString sender = message.service().mid(1);
    sender.replace(u'.', u'_');
    return QStringLiteral("%1/request/%2/%3")
        .arg(portalPath, sender, options.value(QStringLiteral("handle_token")).toString());
}

// After the method's reply, as the real portal answers once the user has decided.
void FakeShortcutsPortal::respondLater(const QString& request, uint response, const QVariantMap& results) {
    // A zero timer runs on a later event loop turn, after the method reply already sent, so the
    // client has its request path before the Response arrives.
    QTimer::singleShot(0, this, [this, request, response, results] {
        QDBusMessage signal = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                         QStringLiteral("Response"));
        signal << response << results;
        m_bus.send(signal);
    });
}

void FakeShortcutsPortal::emitSignal(const QString& name, const QVariantList& arguments) {
    QDBusMessage signal = QDBusMessage::createSignal(portalPath, shortcutsInterface, name);
    signal.setArguments(arguments);
    m_bus.send(signal);
}

void FakeShortcutsPortal::emitActivation(const QString& name, const QString& shortcut) {
    // Before any session exists, activations use the root path; the timestamp is always 0 and the
    // options are empty.
    emitSignal(name, {QVariant::fromValue(QDBusObjectPath(m_session.isEmpty() ? QStringLiteral("/") : m_session)),
                      shortcut, QVariant::fromValue(qulonglong(0)), QVariantMap()});
}

} // namespace parlanote::test
