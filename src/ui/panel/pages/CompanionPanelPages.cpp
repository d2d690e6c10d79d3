/*
 * Maps each panel state and each detail variant to a newly built page for
 * CompanionPanelController. The first factory returns the sign-in view or the onboarding
 * walk-through. For the settings state and anything after the switch, it returns the overview,
 * wired to the controller's detail toggles. The second factory builds the languages, vocabulary,
 * settings or recent page for a variant. Both factories capture a pointer to the one PanelContext,
 * so that context must outlive the returned Pages and every page built from them.
 */
#include "ui/panel/pages/CompanionPanelPages.h"

#include "core/settings/SettingsModel.h"
#include "core/support/Logger.h"
#include "ui/onboarding/OnboardingView.h"
#include "ui/onboarding/SignInView.h"
#include "ui/panel/pages/DetailPages.h"
#include "ui/panel/pages/OverviewPage.h"
#include "ui/panel/pages/RecentPage.h"
#include "ui/panel/pages/SettingsPage.h"

namespace parlanote {

namespace {

// The walk-through asks the panel to stay open, suspends the shortcut through it, and ends on the overview
// for good.
QWidget* onboardingPage(PanelContext& context, OnboardingStep step, CompanionPanelController& panel) {
    OnboardingContext onboarding{*context.permissions, context.settings, *context.workspace, context.notifications};
    onboarding.suppressNextDismiss = [&panel] { panel.suppressResignDismiss = true; };
    onboarding.setHotkeySuspended = [&panel](bool suspended) { panel.setHotkeySuspended(suspended); };
    onboarding.firstNameProvider = [&panel] { return panel.firstNameProvider(); };
    // The finishing callback marks onboarding done in the settings and logs it, then hands control
    // back through permissionsComplete. context and panel are captured by reference, so both must
    // outlive the view.
    return new OnboardingView(std::move(onboarding), step, [&context, &panel] {
        context.settings.setOnboardingCompleted(true);
        Logger(LogCategory::App).info(QStringLiteral("onboarding_completed"));
        panel.permissionsComplete();
    });
}

} // namespace

CompanionPanelController::Pages companionPanelPages(PanelContext& context) {
    // A pointer is captured so the lambdas can be copied with the Pages value while every page
    // shares the same context.
    PanelContext* shared = &context;
    return {[shared](const CompanionPanelState& state, CompanionPanelController& panel) -> QWidget* {
                switch (state.kind()) {
                case CompanionPanelState::Kind::signIn:
                    return new SignInView(*shared->bundle, *shared->workspace, *shared->signInAttempts);
                case CompanionPanelState::Kind::onboarding:
                    return onboardingPage(*shared, state.step(), panel);
                case CompanionPanelState::Kind::settings:
                    // Settings falls through to the overview, so that state shows the same page as
                    // the code after the switch.
                    break;
                }
                // The callbacks are given in position order: the first three and the fifth toggle
                // the languages, vocabulary, settings and recent details. The fourth hides
                // whatever detail is open.
                return new OverviewPage(*shared, {[&panel] { panel.toggleDetail(DetailVariant::languages); },
                                                  [&panel] { panel.toggleDetail(DetailVariant::vocabulary); },
                                                  [&panel] { panel.toggleDetail(DetailVariant::settings); },
                                                  [&panel] { panel.hideDetail(); },
                                                  [&panel] { panel.toggleDetail(DetailVariant::recent); }});
            },
            [shared](DetailVariant variant, CompanionPanelController&) -> QWidget* {
                switch (variant) {
                case DetailVariant::languages:
                    return new LanguagesPage(*shared);
                case DetailVariant::vocabulary:
                    return new VocabularyPage(*shared);
                case DetailVariant::settings:
                    return new SettingsPage(*shared);
                case DetailVariant::recent:
                    return new RecentPage(*shared);
                }
                Q_UNREACHABLE();
            }};
}

} // namespace parlanote
