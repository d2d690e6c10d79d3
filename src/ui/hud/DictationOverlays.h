#pragma once

#include "core/flow/RecordingFlowCoordinator.h"

#include <functional>

namespace parlanote {

class InfoIslandController;
class RecordingHUDController;

// How the HUD and the info island follow the dictation flow: the coordinator's reports go in, the two
// overlays show them, and a notice the user dismisses ends the running dictation. Main thread.
class DictationOverlays {
public:
    struct Hooks {
        std::function<bool()> showPasteHints;
        std::function<void()> cancelDictation;
        std::function<bool()> showLiveWords;
    };

    DictationOverlays(RecordingHUDController& hud, InfoIslandController& island, Hooks hooks);

    void phaseChanged(RecordingFlowCoordinator::Phase phase);
    void speechActivityChanged(bool active);
    void audioLevelChanged(float level);
    void heardSoFar(const QString& words);
    void pasteUnconfirmed(const QString& pasteKeys);
    void passwordFieldRefused();
    void showReconnecting();
    void hideReconnecting();
    void sessionSignedOut();

private:
    RecordingHUDController& m_hud;
    InfoIslandController& m_island;
    Hooks m_hooks;
};

} // namespace parlanote
