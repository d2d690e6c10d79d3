#pragma once

namespace parlanote {

class CompanionPanelController;
class MenuBarController;

// A click on the tray icon closes the panel when it is open; otherwise the account's state is asked again
// and the panel opens. "Settings…" opens the settings page.
void linkTrayToPanel(MenuBarController& tray, CompanionPanelController& panel);

} // namespace parlanote
