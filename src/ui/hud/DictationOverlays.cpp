/*
 * Routes the dictation flow's events to the recording HUD and the info island. A notice the user
 * dismisses cancels the dictation and returns the HUD to idle. Each hook is called afresh on every
 * event, and an empty hook counts as off.
 */
#include "ui/hud/DictationOverlays.h"

#include "ui/hud/InfoIslandController.h"
#include "ui/hud/RecordingHUDController.h"

namespace parlanote {

namespace {
// The saved notice is short. The signed-out and password notices stay longer.
constexpr Duration savedNoticeDuration = seconds(2.0);
constexpr Duration signedOutNoticeDuration = seconds(5.0);
constexpr Duration passwordFieldNoticeDuration = seconds(5.0);
} // namespace

DictationOverlays::DictationOverlays(RecordingHUDController& hud, InfoIslandController& island, Hooks hooks)
    : m_hud(hud)
    , m_island(island)
    , m_hooks(std::move(hooks)) {
    // The island fires this only for the user's own dismissals. Hides called with fireOnDismiss
    // false never get here.
    m_island.onDismiss = [this](InfoIslandDismissReason) {
        if (m_hooks.cancelDictation)
            m_hooks.cancelDictation();
        m_hud.handle(RecordingFlowCoordinator::Phase::idle);
    };
}

void DictationOverlays::phaseChanged(RecordingFlowCoordinator::Phase phase) {
    using Phase = RecordingFlowCoordinator::Phase;
    // The saved notice runs its full two seconds.
    if (phase == Phase::idle && m_hud.savedNoticePending())
        return;
    // A new recording clears the island without firing onDismiss, so the dictation that just
    // started is not cancelled.
    if (phase == Phase::recording)
        m_island.hide(InfoIslandDismissReason::external, false);
    m_hud.handle(phase);
}

void DictationOverlays::speechActivityChanged(bool active) {
    m_hud.handleSpeechActivity(active);
}

void DictationOverlays::audioLevelChanged(float level) {
    // Levels that arrive while the HUD has no panel are dropped.
    if (m_hud.panel())
        m_hud.viewModel().ingestLevel(level);
}

void DictationOverlays::heardSoFar(const QString& words) {
    // An empty string clears the words when the hook is missing or returns false.
    m_hud.showLiveWords(m_hooks.showLiveWords && m_hooks.showLiveWords() ? words : QString());
}

void DictationOverlays::pasteUnconfirmed(const QString& pasteKeys) {
    // The keys are stored even when no hint is shown.
    m_island.viewModel().setPasteKeys(pasteKeys);
    if (m_hooks.showPasteHints && m_hooks.showPasteHints())
        m_island.show(InfoIslandPayload::savedToClipboard, savedNoticeDuration);
}

// Said whatever the paste hints: nothing landed, and the user should know why.
void DictationOverlays::passwordFieldRefused() {
    m_island.show(InfoIslandPayload::passwordField, passwordFieldNoticeDuration);
}

void DictationOverlays::showReconnecting() {
    // No duration makes the notice sticky, so it stays until hidden. The island then listens for
    // Escape.
    m_island.show(InfoIslandPayload::reconnecting, std::nullopt);
}

void DictationOverlays::hideReconnecting() {
    m_island.hide(InfoIslandDismissReason::external, false);
}

void DictationOverlays::sessionSignedOut() {
    m_island.show(InfoIslandPayload::signedOut, signedOutNoticeDuration);
}

} // namespace parlanote
