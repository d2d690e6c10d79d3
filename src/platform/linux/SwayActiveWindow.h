#pragma once

#include "core/system/ActiveWindow.h"

#include <QJsonObject>

namespace parlanote {

// sway's focused window, from its tree over the IPC socket: the Wayland app id (or an X11 window's class
// and instance) and its process. Waits at most answerLimit; nothing is known after that.
class SwayActiveWindow final : public ActiveWindow {
public:
    static constexpr int answerLimitMs = 300;

    static bool isAvailable();
    QCoro::Task<Identity> identify() override;
    // The focused node of a tree as sway sends it.
    static Identity focusedIn(const QJsonObject& tree);
};

} // namespace parlanote
