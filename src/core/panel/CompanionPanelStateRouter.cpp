#include "core/panel/CompanionPanelStateRouter.h"

#include "core/auth/AuthService.h"
#include "core/paste/PermissionsManager.h"

namespace parlanote {

// First match wins; the later onboarding steps are the onboarding's own business.
CompanionPanelState CompanionPanelStateRouter::decide() const {
    if (m_signInRequired && !m_auth.hasSession())
        return CompanionPanelState::signIn();
    if (!m_permissions.microphoneGranted() || !m_onboardingCompleted())
        return CompanionPanelState::onboarding(OnboardingStep::microphone);
    if (!m_permissions.accessibilityGranted())
        return CompanionPanelState::onboarding(OnboardingStep::accessibility);
    return CompanionPanelState::settings();
}

} // namespace parlanote
