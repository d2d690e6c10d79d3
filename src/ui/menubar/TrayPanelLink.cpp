/*
 * Wires the tray's click and Settings callbacks to the panel through QPointer guards, so if either
 * object is destroyed first, the callbacks do nothing.
 */
#include "ui/menubar/TrayPanelLink.h"

#include "ui/menubar/MenuBarController.h"
#include "ui/panel/CompanionPanelController.h"

#include <QPointer>

namespace parlanote {

void linkTrayToPanel(MenuBarController& tray, CompanionPanelController& panel) {
    QPointer<MenuBarController> trayRef(&tray);
    QPointer<CompanionPanelController> panelRef(&panel);
    tray.onMenuBarClick = [trayRef, panelRef] {
        if (!trayRef || !panelRef)
            return;
        if (panelRef->isShown()) {
            panelRef->close();
            return;
        }
        trayRef->pingNow();
        panelRef->open();
    };
    tray.onShowSettings = [panelRef] {
        if (panelRef)
            panelRef->openSettings();
    };
}

} // namespace parlanote
