/*
 * Wires a PanelContext's launch-at-login pair to a LoginItemService. Reading calls isEnabled, and
 * setting passes register and unregister callbacks to LoginItemController.
 */
#include "ui/panel/PanelContext.h"

#include "core/loginitem/LoginItemController.h"
#include "core/system/LoginItemService.h"

namespace parlanote {

void bindLoginItem(PanelContext& context, LoginItemService& loginItem) {
    // The service is captured by pointer, so it must outlive the context's functions.
    LoginItemService* item = &loginItem;
    context.launchAtLogin = [item] { return item->isEnabled(); };
    context.setLaunchAtLogin = [item](bool enabled) {
        LoginItemController::setEnabled(
            enabled, [item] { item->registerApplication(); }, [item] { item->unregisterApplication(); });
    };
}

} // namespace parlanote
