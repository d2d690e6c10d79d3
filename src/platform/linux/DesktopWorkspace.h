#pragma once

#include "core/system/Workspace.h"

#include <QDBusVariant>
#include <QObject>

namespace parlanote {

// Workspace services of the desktop session: URLs open through the XDG handlers (xdg-open); waking from
// sleep is logind's PrepareForSleep(false) on the system bus.
class DesktopWorkspace final : public QObject, public Workspace {
    Q_OBJECT

public:
    explicit DesktopWorkspace(QObject* parent = nullptr);

    bool openURL(const QUrl& url) override;
    QString applicationIdentity(qint64 processId) override;
    Subscription observeWake(std::function<void()> handler) override;
    // The freedesktop "color-scheme" setting through the settings portal.
    std::optional<bool> prefersDarkAppearance() override;
    // The first installed of the common mixers and desktop sound pages.
    bool hasSoundSettings() override;
    bool openSoundSettings() override;

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);
    void prepareForSleep(bool sleeping);

private:
    void watchAppearance();
    void setPrefersDark(std::optional<bool> dark);

    std::optional<bool> m_prefersDark;
    std::map<int, std::function<void()>> m_wakeHandlers;
    int m_nextWake = 0;
};

} // namespace parlanote
