#pragma once

namespace parlanote {

// The recording HUD as the dictation flow sees it: transient notices. Main thread.
class HUDControlling {
public:
    virtual ~HUDControlling() = default;
    virtual void showSaved() = 0;
    virtual void showError() = 0;
};

} // namespace parlanote
