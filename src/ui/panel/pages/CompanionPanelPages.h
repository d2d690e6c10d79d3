#pragma once

#include "ui/panel/CompanionPanelController.h"
#include "ui/panel/PanelContext.h"

namespace parlanote {

// The pages the panel shows for each state (sign-in, the first-run walk-through, the overview) and detail
// variant.
CompanionPanelController::Pages companionPanelPages(PanelContext& context);

} // namespace parlanote
