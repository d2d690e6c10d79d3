/*
 * Decides at construction whether updates run, owns the updater, and holds a non-critical update's
 * install function until the user relaunches or the application quits. The updater's onUpdateReady
 * feeds updateReady, which posts critical installs to the main queue at once and otherwise keeps a
 * single pending install.
 */
#include "core/updates/UpdateController.h"

#include "core/support/MainQueue.h"
#include "core/system/BundleInfo.h"
#include "core/updates/Updater.h"

#include <QCoreApplication>

namespace parlanote {

UpdateController::UpdateController(const BundleInfo& bundle,
                                   const std::function<std::unique_ptr<Updater>()>& makeUpdater, QObject* parent)
    : QObject(parent) {
    // Only the exact value "YES" counts; a missing key compares unequal to it, so the build is not
    // treated as packaged.
    m_isManagedByPackageManager = bundle.string(BundleInfo::updatesByPackageManager) == u"YES";
    m_isEnabled =
        !m_isManagedByPackageManager && !bundle.string(BundleInfo::updateFeedURL).value_or(QString()).isEmpty();
    if (!m_isEnabled)
        return;
    m_updater = makeUpdater();
    // A factory that returns nothing leaves updates off, so statusText reports "Updates off".
    if (!m_updater) {
        m_isEnabled = false;
        return;
    }
    m_updater->onUpdateReady = [this](bool critical, std::function<void()> install) {
        updateReady(critical, std::move(install));
    };
    m_updater->start();
}

UpdateController::~UpdateController() = default;

QString UpdateController::statusText() const {
    if (m_hasPendingUpdate)
        return QCoreApplication::translate("parlanote::UpdateController", "Update ready \u00B7 relaunch");
    if (m_isManagedByPackageManager)
        return QCoreApplication::translate("parlanote::UpdateController", "Through your package manager");
    return m_isEnabled ? QCoreApplication::translate("parlanote::UpdateController", "Up to date")
                       : QCoreApplication::translate("parlanote::UpdateController", "Updates off");
}

void UpdateController::updateReady(bool critical, std::function<void()> install) {
    if (critical) {
        MainQueue::post(this, std::move(install));
        return;
    }
    m_pendingInstall = std::move(install);
    // A second non-critical update replaces the stored install but signals only on the first.
    if (!std::exchange(m_hasPendingUpdate, true))
        emit hasPendingUpdateChanged();
}

void UpdateController::installPendingUpdate() {
    // Cleared before running, so a relaunch followed by the quit hook installs only once.
    auto install = std::exchange(m_pendingInstall, nullptr);
    if (!install)
        return;
    m_hasPendingUpdate = false;
    emit hasPendingUpdateChanged();
    install();
}

void UpdateController::applicationWillTerminate() {
    installPendingUpdate();
}

} // namespace parlanote
