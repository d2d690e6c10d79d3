#pragma once

#include <QString>
#include <functional>

namespace parlanote {

class UserDefaults;

// Opens the application at login: registered once, automatically, at the first launch; afterwards only
// the user's switch changes it.
namespace LoginItemController {

inline const QString attemptedKey = QStringLiteral("io.parlanote.mac.loginItemRegistrationAttempted");

// Attempts the registration at most once per user, whatever its outcome.
void registerOnFirstLaunch(UserDefaults& defaults, const std::function<void()>& registerApplication);
// The settings switch; a refusal is logged and nothing is stored.
void setEnabled(bool enabled, const std::function<void()>& registerApplication,
                const std::function<void()>& unregisterApplication);

} // namespace LoginItemController

} // namespace parlanote
