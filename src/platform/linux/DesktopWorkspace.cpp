/*
 * Desktop-session services over D-Bus and the XDG tools: opening URLs, finding and opening a sound
 * settings tool, naming a process's executable, wake notifications, and the dark-appearance
 * preference. The constructor subscribes to logind's PrepareForSleep on the system bus and starts
 * watching the settings portal; both answers arrive later as slot calls. Wake handlers live in a
 * map keyed by increasing ids, and the Subscription that observeWake returns erases its own entry.
 * The preference is cached in m_prefersDark, and onAppearanceChanged fires only when the cached
 * value changes.
 */
#include "platform/linux/DesktopWorkspace.h"

#include "platform/linux/PortalRequest.h"
#include "platform/linux/ProcessNames.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace parlanote {

DesktopWorkspace::DesktopWorkspace(QObject* parent)
    : QObject(parent) {
    // Without a system bus (a container, a test session) there is simply no wake event.
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"),
                                         QStringLiteral("/org/freedesktop/login1"),
                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                         QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    watchAppearance();
}

bool DesktopWorkspace::openURL(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

namespace {

// The program and arguments of the first sound settings tool that is installed.
std::optional<QStringList> soundSettingsCommand() {
    // The list order is the priority. Only each entry's first element, the program, is looked up
    // on PATH; the rest are its arguments.
    static const QList<QStringList> candidates{
        {QStringLiteral("pavucontrol")},
        {QStringLiteral("pavucontrol-qt")},
        {QStringLiteral("gnome-control-center"), QStringLiteral("sound")},
        {QStringLiteral("systemsettings"), QStringLiteral("kcm_pulseaudio")},
        {QStringLiteral("mate-volume-control")},
        {QStringLiteral("xfce4-pulseaudio-plugin-settings")},
    };
    for (const QStringList& candidate : candidates)
        if (!QStandardPaths::findExecutable(candidate.first()).isEmpty())
            return candidate;
    return std::nullopt;
}

} // namespace

bool DesktopWorkspace::hasSoundSettings() {
    return soundSettingsCommand().has_value();
}

bool DesktopWorkspace::openSoundSettings() {
    const auto command = soundSettingsCommand();
    // mid(1) drops the program, so {"gnome-control-center", "sound"} starts gnome-control-center
    // with the argument "sound". The result is false both when no tool is installed and when
    // starting it fails.
    return command && QProcess::startDetached(command->first(), command->mid(1));
}

QString DesktopWorkspace::applicationIdentity(qint64 processId) {
    return ProcessNames::executable(processId);
}

Subscription DesktopWorkspace::observeWake(std::function<void()> handler) {
    // Ids start at 1 and only grow, so a later subscription never reuses an erased id.
    const int id = ++m_nextWake;
    m_wakeHandlers.emplace(id, std::move(handler));
    // If the workspace is destroyed before the Subscription, the guard is null and the erase is
    // skipped.
    QPointer<DesktopWorkspace> self(this);
    return Subscription([self, id] {
        if (self)
            self->m_wakeHandlers.erase(id);
    });
}

std::optional<bool> DesktopWorkspace::prefersDarkAppearance() {
    return m_prefersDark;
}

namespace {

const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorScheme = QStringLiteral("color-scheme");

// 1 prefers dark, 2 prefers light, 0 says nothing; the value may come wrapped in variants.
std::optional<bool> darkFromScheme(QVariant value) {
    // Unwraps nested QDBusVariants to any depth before reading the number.
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    // A value that is not a number converts to 0 and gives no preference.
    switch (value.toUInt()) {
    case 1:
        return true;
    case 2:
        return false;
    default:
        return std::nullopt;
    }
}

} // namespace

// The preference is asked once without waiting for the answer, then followed as the desktop changes it.
void DesktopWorkspace::watchAppearance() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(PortalRequest::service, PortalRequest::path, QStringLiteral("org.freedesktop.portal.Settings"),
                QStringLiteral("SettingChanged"), this, SLOT(settingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read =
        QDBusMessage::createMethodCall(PortalRequest::service, PortalRequest::path,
                                       QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    read << appearanceNamespace << colorScheme;
    // The watcher is parented to this object, so it is freed with the workspace if the reply never
    // comes; otherwise it is freed with deleteLater once finished.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusMessage reply = call->reply();
        // An error reply or an empty reply leaves the preference as it was, which at start is
        // unknown.
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            setPrefersDark(darkFromScheme(reply.arguments().first()));
        call->deleteLater();
    });
}

void DesktopWorkspace::settingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
    if (group == appearanceNamespace && key == colorScheme)
        setPrefersDark(darkFromScheme(value.variant()));
}

void DesktopWorkspace::setPrefersDark(std::optional<bool> dark) {
    // exchange returns the old value. Example: unknown to true fires the handler; true to true
    // does not.
    if (std::exchange(m_prefersDark, dark) != dark && onAppearanceChanged)
        onAppearanceChanged();
}

void DesktopWorkspace::prepareForSleep(bool sleeping) {
    // PrepareForSleep(true) is sent before sleeping, and only the wake (false) matters here.
    if (sleeping)
        return;
    // Iterates over a copy, so a handler that subscribes or unsubscribes during the loop cannot
    // invalidate the iteration.
    const auto handlers = m_wakeHandlers;
    for (const auto& [id, handler] : handlers)
        handler();
}

} // namespace parlanote
