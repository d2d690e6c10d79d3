#pragma once

#include "core/panel/CompanionPanelState.h"

#include <functional>

namespace parlanote {

class AuthService;
class PermissionsObserving;

// Decides what the companion panel shows: sign-in first, then the missing permissions (or, until the user
// has walked through it once, the whole first-run onboarding), then settings.
class CompanionPanelStateRouter {
public:
    CompanionPanelStateRouter(
        const PermissionsObserving& permissions, AuthService& auth, bool signInRequired,
        std::function<bool()> onboardingCompleted = [] { return true; })
        : m_permissions(permissions)
        , m_auth(auth)
        , m_signInRequired(signInRequired)
        , m_onboardingCompleted(std::move(onboardingCompleted)) {}

    CompanionPanelState decide() const;

private:
    const PermissionsObserving& m_permissions;
    AuthService& m_auth;
    bool m_signInRequired;
    std::function<bool()> m_onboardingCompleted;
};

} // namespace parlanote
