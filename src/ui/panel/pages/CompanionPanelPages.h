#pragma once

#include "ui/panel/CompanionPanelController.h"
#include "ui/panel/PanelContext.h"

namespace parlanote {

// The pages the panel shows for each state and detail variant; checkPermissions runs when a missing
// permission's page asks to look again.
CompanionPanelController::Pages companionPanelPages(PanelContext& context, std::function<void()> checkPermissions);

} // namespace parlanote
