#include "platform/linux/DesktopWorkspace.h"

#include <QDBusConnection>
#include <QDBusMessage>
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
}

bool DesktopWorkspace::openURL(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

namespace {

// The program and arguments of the first sound settings tool that is installed.
std::optional<QStringList> soundSettingsCommand() {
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
    return command && QProcess::startDetached(command->first(), command->mid(1));
}

QString DesktopWorkspace::applicationIdentity(qint64 processId) {
    if (processId < 1)
        return {};
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(processId))).fileName();
}

Subscription DesktopWorkspace::observeWake(std::function<void()> handler) {
    const int id = ++m_nextWake;
    m_wakeHandlers.emplace(id, std::move(handler));
    QPointer<DesktopWorkspace> self(this);
    return Subscription([self, id] {
        if (self)
            self->m_wakeHandlers.erase(id);
    });
}

std::optional<bool> DesktopWorkspace::prefersDarkAppearance() {
    QDBusMessage read = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    read << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(read, QDBus::Block, 500);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // A variant inside a variant: 1 prefers dark, 2 prefers light, 0 says nothing.
    QVariant value = reply.arguments().first();
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    switch (value.toUInt()) {
    case 1:
        return true;
    case 2:
        return false;
    default:
        return std::nullopt;
    }
}

void DesktopWorkspace::prepareForSleep(bool sleeping) {
    if (sleeping)
        return;
    const auto handlers = m_wakeHandlers;
    for (const auto& [id, handler] : handlers)
        handler();
}

} // namespace parlanote
