#pragma once

#include "core/menubar/MenuBarFlowState.h"

namespace parlanote {

// The menu bar item as the dictation flow sees it. Main thread.
class MenuBarControlling {
public:
    virtual ~MenuBarControlling() = default;
    virtual void setFlowState(const MenuBarFlowState& state) = 0;
};

} // namespace parlanote
