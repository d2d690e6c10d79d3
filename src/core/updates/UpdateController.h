#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace parlanote {

class BundleInfo;
class Updater;

// Turns updates on only when the build names a feed ("SUFeedURL") and no package manager updates it; lets
// ordinary updates wait until the user relaunches or quits, and installs critical ones at once. Main
// thread.
class UpdateController : public QObject {
    Q_OBJECT

public:
    // makeUpdater is called only when updates are on.
    UpdateController(const BundleInfo& bundle, const std::function<std::unique_ptr<Updater>()>& makeUpdater,
                     QObject* parent = nullptr);
    ~UpdateController() override;

    bool isEnabled() const { return m_isEnabled; }
    bool hasPendingUpdate() const { return m_hasPendingUpdate; }
    bool isManagedByPackageManager() const { return m_isManagedByPackageManager; }
    // "Update ready · relaunch", "Up to date", "Updates off" or, for a packaged build, "Through your
    // package manager".
    QString statusText() const;

    // "Relaunch to update".
    void installPendingUpdate();
    // The application is quitting: a waiting update is installed.
    void applicationWillTerminate();
    // The updater's hand-over of a verified update.
    void updateReady(bool critical, std::function<void()> install);

signals:
    void hasPendingUpdateChanged();

private:
    bool m_isEnabled = false;
    bool m_isManagedByPackageManager = false;
    bool m_hasPendingUpdate = false;
    std::unique_ptr<Updater> m_updater;
    std::function<void()> m_pendingInstall;
};

} // namespace parlanote
