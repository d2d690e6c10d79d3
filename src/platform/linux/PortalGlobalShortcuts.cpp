#include "platform/linux/PortalGlobalShortcuts.h"

#include "core/support/Logger.h"
#include "platform/linux/X11KeyTable.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <X11/Xlib.h>

namespace parlanote {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString dictateShortcut = QStringLiteral("dictate");
const QString cancelShortcut = QStringLiteral("cancel");
constexpr int escapeKeyCode = 53;

const Logger hotkeyLog(LogCategory::App);

void registerTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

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

PortalGlobalShortcuts::PortalGlobalShortcuts(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus)) {
    registerTypes();
    // Signals are read whole: their arguments do not all have types a slot signature could name.
    for (const char* name : {"Activated", "Deactivated", "ShortcutsChanged"})
        m_bus.connect(portalService, portalPath, shortcutsInterface, QString::fromLatin1(name), this,
                      SLOT(handleSignal(QDBusMessage)));
}

PortalGlobalShortcuts::~PortalGlobalShortcuts() {
    closeSession();
}

bool PortalGlobalShortcuts::isOffered(const QDBusConnection& bus) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << shortcutsInterface << QStringLiteral("version");
    return bus.call(get, QDBus::Block, 500).type() == QDBusMessage::ReplyMessage;
}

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

int PortalGlobalShortcuts::registerHotKey(quint32 keyCode, quint32 modifiers, HotKeyID id) {
    const QString trigger = preferredTrigger(keyCode, modifiers);
    if (trigger.isEmpty())
        return unnamedKey;
    m_id = id;
    m_trigger = trigger;
    m_wanted = true;
    // A new chord means a new session: a bound session's shortcuts are the desktop's to change.
    closeSession();
    createSession();
    return 0;
}

int PortalGlobalShortcuts::unregisterHotKey() {
    m_wanted = false;
    closeSession();
    return 0;
}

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
    const QString token = QStringLiteral("parlanote%1").arg(++m_nextToken);
    QVariantMap options{{QStringLiteral("handle_token"), token}, {QStringLiteral("session_handle_token"), token}};
    m_step = Step::creatingSession;
    if (!sendRequest(QStringLiteral("CreateSession"), {options}, token))
        fail(QStringLiteral("there is no session bus"));
}

void PortalGlobalShortcuts::bindShortcuts() {
    const QString token = QStringLiteral("parlanote%1").arg(++m_nextToken);
    const QList<PortalShortcut> shortcuts{
        {dictateShortcut,
         {{QStringLiteral("description"), QStringLiteral("Start or stop a dictation")},
          {QStringLiteral("preferred_trigger"), m_trigger}}},
        {cancelShortcut, {{QStringLiteral("description"), QStringLiteral("Cancel the dictation")}}},
    };
    m_step = Step::binding;
    const QVariantList arguments{QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts),
                                 QString(), QVariantMap{{QStringLiteral("handle_token"), token}}};
    if (!sendRequest(QStringLiteral("BindShortcuts"), arguments, token))
        fail(QStringLiteral("there is no session bus"));
}

void PortalGlobalShortcuts::closeSession() {
    if (!m_requestPath.isEmpty())
        m_bus.disconnect(portalService, std::exchange(m_requestPath, QString()),
                         QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), this,
                         SLOT(handleResponse(uint, QVariantMap)));
    m_step = Step::idle;
    m_boundTrigger.clear();
    if (m_session.isEmpty())
        return;
    m_bus.call(QDBusMessage::createMethodCall(portalService, std::exchange(m_session, QString()),
                                              QStringLiteral("org.freedesktop.portal.Session"),
                                              QStringLiteral("Close")),
               QDBus::NoBlock);
}

// The portal answers on a request object named after our connection and the token; listening before
// the call keeps a quick answer from being missed.
bool PortalGlobalShortcuts::sendRequest(const QString& method, const QVariantList& arguments, const QString& token) {
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    if (!m_requestPath.isEmpty())
        m_bus.disconnect(portalService, m_requestPath, QStringLiteral("org.freedesktop.portal.Request"),
                         QStringLiteral("Response"), this, SLOT(handleResponse(uint, QVariantMap)));
    m_requestPath = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    m_bus.connect(portalService, m_requestPath, QStringLiteral("org.freedesktop.portal.Request"),
                  QStringLiteral("Response"), this, SLOT(handleResponse(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (watcher->isError() && m_step != Step::idle)
            fail(QStringLiteral("no desktop portal answered (%1)").arg(watcher->error().name()));
    });
    return m_bus.isConnected();
}

void PortalGlobalShortcuts::handleResponse(uint response, const QVariantMap& results) {
    const Step step = std::exchange(m_step, Step::idle);
    if (response != 0) {
        fail(response == 1 ? QStringLiteral("the request to use a shortcut was declined")
                           : QStringLiteral("the desktop portal refused the shortcut"));
        return;
    }
    if (step == Step::creatingSession) {
        m_session = results.value(QStringLiteral("session_handle")).toString();
        if (m_session.isEmpty()) {
            fail(QStringLiteral("the desktop portal made no session"));
            return;
        }
        bindShortcuts();
    } else if (step == Step::binding) {
        QList<PortalShortcut> shortcuts;
        results.value(QStringLiteral("shortcuts")).value<QDBusArgument>() >> shortcuts;
        readBound(shortcuts);
    }
}

void PortalGlobalShortcuts::readBound(const QList<PortalShortcut>& shortcuts) {
    for (const PortalShortcut& shortcut : shortcuts) {
        if (shortcut.id != dictateShortcut)
            continue;
        m_boundTrigger = shortcut.properties.value(QStringLiteral("trigger_description")).toString();
        hotkeyLog.info(QStringLiteral("hotkey_portal_bound trigger=\"%1\"").arg(m_boundTrigger));
        if (onBound)
            onBound(m_boundTrigger);
        return;
    }
    fail(QStringLiteral("the desktop did not bind the shortcut"));
}

void PortalGlobalShortcuts::fail(const QString& reason) {
    m_step = Step::idle;
    hotkeyLog.error(QStringLiteral("hotkey_portal_failed reason=\"%1\"").arg(reason));
    if (onFailed)
        onFailed(reason);
}

void PortalGlobalShortcuts::handleSignal(const QDBusMessage& signal) {
    const QVariantList arguments = signal.arguments();
    if (arguments.size() < 2 || arguments.at(0).value<QDBusObjectPath>().path() != m_session || m_session.isEmpty())
        return;
    const QString member = signal.member();
    if (member == u"ShortcutsChanged") {
        readBound(qdbus_cast<QList<PortalShortcut>>(arguments.at(1)));
        return;
    }
    const QString shortcut = arguments.at(1).toString();
    if (member == u"Activated" && shortcut == dictateShortcut && m_pressed) {
        m_pressed(m_id);
    } else if (member == u"Activated" && shortcut == cancelShortcut) {
        const auto monitors = m_monitors;
        for (const auto& [token, monitor] : monitors)
            monitor(KeyEvent{KeyEvent::Type::keyDown, 0, escapeKeyCode});
    } else if (member == u"Deactivated" && shortcut == dictateShortcut && m_released) {
        m_released(m_id);
    }
}

} // namespace parlanote
