/*
 * Adapts the desktop portal's GlobalShortcuts interface to the application's hotkey and
 * key-monitor interfaces. registerHotKey turns a key code and modifiers into a trigger text,
 * closes any session and creates a new one; CreateSession's answer leads to BindShortcuts, and
 * that answer, like later ShortcutsChanged signals, is searched for the trigger the desktop bound
 * to "dictate". Activated and Deactivated signals of the open session call the pressed and
 * released handlers with the registered id, and "cancel" reaches every key monitor as an Escape
 * key-down. Every closeSession raises a generation counter, so answers to earlier requests are
 * dropped.
 */
#include "platform/linux/PortalGlobalShortcuts.h"

#include "core/support/Logger.h"
#include "platform/linux/PortalRequest.h"
#include "platform/linux/X11KeyTable.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QPointer>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace parlanote {

namespace {

// Shared with PortalRequest, so requests and signal subscriptions address the same portal object.
const QString& portalService = PortalRequest::service;
const QString& portalPath = PortalRequest::path;
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
// The ids of the two shortcuts this object binds; bind results and signals are matched against
// them.
const QString dictateShortcut = QStringLiteral("dictate");
const QString cancelShortcut = QStringLiteral("cancel");

const Logger hotkeyLog(LogCategory::App);

// Registers the shortcut types with Qt's D-Bus marshalling once per process, however many objects
// are created, since a function-local static is initialised only once.
void registerTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

// Marshals a shortcut as a D-Bus struct of its id and its property map; the reader below must use
// the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// Subscribes before any session exists; handleSignal drops signals for other sessions, and all
// signals while none is open.
PortalGlobalShortcuts::PortalGlobalShortcuts(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus)) {
    registerTypes();
    // Signals are read whole: their arguments do not all have types a slot signature could name.
    for (const char* name : {"Activated", "Deactivated", "ShortcutsChanged"})
        m_bus.connect(portalService, portalPath, shortcutsInterface, QString::fromLatin1(name), this,
                      SLOT(handleSignal(QDBusMessage)));
}

// Closes any open session without waiting for the portal.
PortalGlobalShortcuts::~PortalGlobalShortcuts() {
    closeSession();
}

bool PortalGlobalShortcuts::isOffered(const QDBusConnection& bus) {
    return PortalRequest::offers(bus, shortcutsInterface);
}

// Builds the portal's trigger text from the keysym's X11 name, with modifiers first in the order
// CTRL, ALT, SHIFT, LOGO: the bits 4096 and 512 with a key named "space" give "CTRL+SHIFT+space".
// A key code whose keysym has no name gives an empty string.
QString PortalGlobalShortcuts::preferredTrigger(quint32 keyCode, quint32 modifiers) {
    const char* key = XKeysymToString(X11KeyTable::keysymForKeyCode(int(keyCode)));
    if (!key)
        return {};
    QStringList parts;
    if (modifiers & 4096)
        parts << QStringLiteral("CTRL");
    if (modifiers & 2048)
        parts << QStringLiteral("ALT");
    if (modifiers & 512)
        parts << QStringLiteral("SHIFT");
    if (modifiers & 256)
        parts << QStringLiteral("LOGO");
    parts << QString::fromLatin1(key);
    return parts.join(u'+');
}

// Only one pressed handler is kept: a new one replaces the old, and the result is always 0.
int PortalGlobalShortcuts::installHandler(PressedHandler handler) {
    m_pressed = std::move(handler);
    return 0;
}

void PortalGlobalShortcuts::removeHandler() {
    m_pressed = nullptr;
}

void PortalGlobalShortcuts::installReleaseHandler(ReleasedHandler handler) {
    m_released = std::move(handler);
}

// Returns unnamedKey without touching the current session when the key has no name. Otherwise it
// returns 0 at once, and the outcome arrives later through onBound or onFailed.
int PortalGlobalShortcuts::registerHotKey(quint32 keyCode, quint32 modifiers, HotKeyID id) {
    const QString trigger = preferredTrigger(keyCode, modifiers);
    if (trigger.isEmpty())
        return unnamedKey;
    m_id = id;
    m_trigger = trigger;
    // A new chord means a new session: a bound session's shortcuts are the desktop's to change.
    closeSession();
    createSession();
    return 0;
}

int PortalGlobalShortcuts::unregisterHotKey() {
    closeSession();
    return 0;
}

// Key monitors receive only the cancel shortcut, as a key-down, so a mask without key-down is
// refused. Tokens count up and are not reused.
std::optional<int> PortalGlobalShortcuts::install(quint64 mask, std::function<void(const KeyEvent&)> handler) {
    if (!(mask & keyDownMask))
        return std::nullopt;
    m_monitors.emplace(++m_nextMonitor, std::move(handler));
    return m_nextMonitor;
}

void PortalGlobalShortcuts::remove(int token) {
    m_monitors.erase(token);
}

void PortalGlobalShortcuts::createSession() {
    const QVariantMap options{
        {QStringLiteral("session_handle_token"), QStringLiteral("parlanote%1").arg(m_generation)}};
    request(QStringLiteral("CreateSession"), {options}, [this](const QVariantMap& results) {
        m_session = results.value(QStringLiteral("session_handle")).toString();
        // Binding goes ahead only with a non-empty session handle.
        if (m_session.isEmpty())
            fail(QStringLiteral("the desktop portal made no session"));
        else
            bindShortcuts();
    });
}

void PortalGlobalShortcuts::bindShortcuts() {
    // Only dictate carries a preferred trigger; cancel asks for none.
    const QList<PortalShortcut> shortcuts{
        {dictateShortcut,
         {{QStringLiteral("description"), QStringLiteral("Start or stop a dictation")},
          {QStringLiteral("preferred_trigger"), m_trigger}}},
        {cancelShortcut, {{QStringLiteral("description"), QStringLiteral("Cancel the dictation")}}},
    };
    // The arguments are the session handle, the shortcuts, an empty parent window and no options.
    const QVariantList arguments{QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts),
                                 QString(), QVariantMap()};
    request(QStringLiteral("BindShortcuts"), arguments, [this](const QVariantMap& results) {
        QList<PortalShortcut> bound;
        // The bound list arrives as a raw D-Bus argument inside the results map and is unpacked
        // with operator>> above.
        results.value(QStringLiteral("shortcuts")).value<QDBusArgument>() >> bound;
        readBound(bound);
    });
}

// Answers of a session that was closed meanwhile are dropped.
void PortalGlobalShortcuts::request(const QString& method, const QVariantList& arguments,
                                    std::function<void(const QVariantMap&)> granted) {
    // Each request remembers the generation it was sent in. closeSession raises the generation, so
    // answers to requests of a closed session are ignored.
    const int generation = m_generation;
    // The QPointer also covers answers that arrive after this object is gone: current() then
    // returns false before this is touched.
    const auto current = [self = QPointer(this), generation] { return self && self->m_generation == generation; };
    PortalRequest::send(
        m_bus, shortcutsInterface, method, arguments, this,
        [this, current, granted = std::move(granted)](uint response, const QVariantMap& results) {
            if (!current())
                return;
            // Response 0 grants the request, 1 means it was declined, and any other code is a
            // refusal.
            if (response == 0)
                granted(results);
            else
                fail(response == 1 ? QStringLiteral("the request to use a shortcut was declined")
                                   : QStringLiteral("the desktop portal refused the shortcut"));
        },
        [this, current](const QString& error) {
            if (current())
                fail(QStringLiteral("no desktop portal answered (%1)").arg(error));
        });
}

void PortalGlobalShortcuts::closeSession() {
    // Raised even when there is no session, so a request still waiting for CreateSession's answer
    // is dropped too.
    ++m_generation;
    m_boundTrigger.clear();
    m_failure.clear();
    if (m_session.isEmpty())
        return;
    // std::exchange empties m_session while passing the old handle; NoBlock sends Close without
    // waiting for a reply, so the destructor does not block.
    m_bus.call(QDBusMessage::createMethodCall(portalService, std::exchange(m_session, QString()),
                                              QStringLiteral("org.freedesktop.portal.Session"),
                                              QStringLiteral("Close")),
               QDBus::NoBlock);
}

void PortalGlobalShortcuts::readBound(const QList<PortalShortcut>& shortcuts) {
    // Only the dictate entry counts, and its trigger_description is what is reported. The first
    // match ends the scan.
    for (const PortalShortcut& shortcut : shortcuts) {
        if (shortcut.id != dictateShortcut)
            continue;
        m_boundTrigger = shortcut.properties.value(QStringLiteral("trigger_description")).toString();
        m_failure.clear();
        hotkeyLog.info(QStringLiteral("hotkey_portal_bound trigger=\"%1\"").arg(m_boundTrigger));
        if (onBound)
            onBound(m_boundTrigger);
        return;
    }
    // KDE 5.27 with xdg-desktop-portal 1.16 binds nothing for an application outside a sandbox.
    fail(QStringLiteral("the desktop bound no shortcut for Parlanote"));
}

void PortalGlobalShortcuts::fail(const QString& reason) {
    // The reason stays in m_failure until the next closeSession or successful bind.
    m_failure = reason;
    hotkeyLog.error(QStringLiteral("hotkey_portal_failed reason=\"%1\"").arg(reason));
    if (onFailed)
        onFailed(reason);
}

void PortalGlobalShortcuts::handleSignal(const QDBusMessage& signal) {
    const QVariantList arguments = signal.arguments();
    // The first argument is the session handle; signals for any other session, or any while no
    // session is open, are ignored.
    if (arguments.size() < 2 || arguments.at(0).value<QDBusObjectPath>().path() != m_session || m_session.isEmpty())
        return;
    const QString member = signal.member();
    if (member == u"ShortcutsChanged") {
        // A changed binding is read like a bind answer, so onBound or onFailed fires again.
        readBound(qdbus_cast<QList<PortalShortcut>>(arguments.at(1)));
        return;
    }
    // Activated and Deactivated name the shortcut in their second argument.
    const QString shortcut = arguments.at(1).toString();
    if (member == u"Activated" && shortcut == dictateShortcut && m_pressed) {
        m_pressed(m_id);
    } else if (member == u"Activated" && shortcut == cancelShortcut) {
        // The monitors are copied first, so a monitor that removes itself or installs another
        // during the call cannot disturb the loop.
        const auto monitors = m_monitors;
        for (const auto& [token, monitor] : monitors)
            monitor(KeyEvent{KeyEvent::Type::keyDown, 0, X11KeyTable::keyCodeForKeysym(XK_Escape)});
    } else if (member == u"Deactivated" && shortcut == dictateShortcut && m_released) {
        m_released(m_id);
    }
}

} // namespace parlanote
