/*
 * Runs the login-item registration through callbacks supplied by the caller, which report failure
 * by throwing. registerOnFirstLaunch reads and then sets a flag in the user defaults before
 * calling the register callback. setEnabled calls register or unregister and stores nothing. Both
 * catch any std::exception, log it and return normally.
 */
#include "core/loginitem/LoginItemController.h"

#include "core/support/Error.h"
#include "core/support/Logger.h"
#include "core/system/UserDefaults.h"

namespace parlanote::LoginItemController {

namespace {

// The project's own Error gives its description(); any other exception gives its what() text, read
// as UTF-8.
QString describe(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return own->description();
    return QString::fromUtf8(error.what());
}

} // namespace

void registerOnFirstLaunch(UserDefaults& defaults, const std::function<void()>& registerApplication) {
    const Logger log(LogCategory::LoginItem);
    // A missing value counts as not yet attempted.
    if (defaults.boolean(attemptedKey).valueOr(false)) {
        log.debug(QStringLiteral("login_item_registration_skipped_previously_attempted"));
        return;
    }
    // Marked first, so that a failing registration is never retried at later launches.
    defaults.setBoolean(attemptedKey, true);
    try {
        registerApplication();
        log.info(QStringLiteral("login_item_registered"));
    } catch (const std::exception& error) {
        log.error(QStringLiteral("login_item_register_failed: %1").arg(describe(error)));
    }
}

void setEnabled(bool enabled, const std::function<void()>& registerApplication,
                const std::function<void()>& unregisterApplication) {
    const Logger log(LogCategory::LoginItem);
    try {
        if (enabled) {
            registerApplication();
            log.info(QStringLiteral("login_item_enabled"));
        } else {
            unregisterApplication();
            log.info(QStringLiteral("login_item_disabled"));
        }
    } catch (const std::exception& error) {
        log.error(QStringLiteral("login_item_set_enabled_failed: %1").arg(describe(error)));
    }
}

} // namespace parlanote::LoginItemController
