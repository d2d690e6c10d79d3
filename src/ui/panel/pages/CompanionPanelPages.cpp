#include "ui/panel/pages/CompanionPanelPages.h"

#include "ui/panel/pages/DetailPages.h"
#include "ui/panel/pages/InterimPages.h"
#include "ui/panel/pages/OverviewPage.h"
#include "ui/panel/pages/SettingsPage.h"

namespace parlanote {

CompanionPanelController::Pages companionPanelPages(PanelContext& context, std::function<void()> checkPermissions) {
    PanelContext* shared = &context;
    return {[shared, checkPermissions](const CompanionPanelState& state, CompanionPanelController& panel) -> QWidget* {
                switch (state.kind()) {
                case CompanionPanelState::Kind::signIn:
                    return NoticePage::signIn(shared->openSignInPage);
                case CompanionPanelState::Kind::onboarding:
                    return NoticePage::onboarding(state.step(), checkPermissions);
                case CompanionPanelState::Kind::settings:
                    break;
                }
                return new OverviewPage(*shared, {[&panel] { panel.toggleDetail(DetailVariant::languages); },
                                                  [&panel] { panel.toggleDetail(DetailVariant::vocabulary); },
                                                  [&panel] { panel.toggleDetail(DetailVariant::settings); },
                                                  [&panel] { panel.hideDetail(); }});
            },
            [shared](DetailVariant variant, CompanionPanelController&) -> QWidget* {
                switch (variant) {
                case DetailVariant::languages:
                    return new LanguagesPage(*shared);
                case DetailVariant::vocabulary:
                    return new VocabularyPage(*shared);
                case DetailVariant::settings:
                    return new SettingsPage(*shared);
                }
                Q_UNREACHABLE();
            }};
}

} // namespace parlanote
