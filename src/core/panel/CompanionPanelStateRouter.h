#pragma once

#include "core/panel/CompanionPanelState.h"

namespace parlanote {

class AuthService;
class PermissionsObserving;

// Decides what the companion panel shows: sign-in first, then the missing permissions, then settings.
class CompanionPanelStateRouter {
public:
    CompanionPanelStateRouter(const PermissionsObserving& permissions, AuthService& auth, bool signInRequired)
        : m_permissions(permissions)
        , m_auth(auth)
        , m_signInRequired(signInRequired) {}

    CompanionPanelState decide() const;

private:
    const PermissionsObserving& m_permissions;
    AuthService& m_auth;
    bool m_signInRequired;
};

} // namespace parlanote
