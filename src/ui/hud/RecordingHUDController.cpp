/*
 * Turns phase changes, speech activity and notice requests into view-model modes and window
 * positions. A session origin is taken at recording start, or for a notice, and reused so the pill
 * stays where it appeared; hide clears it. Delayed work is held in optional schedule handles that
 * are reset or replaced when a newer phase or notice takes over. The live-words strip appears only
 * beside a visible recording pill.
 */
#include "ui/hud/RecordingHUDController.h"

#include "core/support/Clock.h"
#include "ui/hud/DesktopScreens.h"
#include "ui/hud/LiveWordsView.h"
#include "ui/hud/OverlayGeometry.h"
#include "ui/hud/RecordingHUDView.h"

namespace parlanote {

RecordingHUDController::Screens RecordingHUDController::desktopScreens() {
    return {DesktopScreens::pointerLocation, DesktopScreens::visibleFrameAt};
}

RecordingHUDController::RecordingHUDController(Clock& clock, std::function<HUDPlacement()> placementProvider,
                                               Screens screens)
    : m_clock(clock)
    , m_placementProvider(std::move(placementProvider))
    , m_screens(std::move(screens)) {}

RecordingHUDController::~RecordingHUDController() = default;

QPointF RecordingHUDController::placement() const {
    // The visible frame used is the one of the screen under the pointer.
    const QPointF pointer = m_screens.mouseLocation();
    return OverlayGeometry::hudOrigin(m_placementProvider(), pointer, m_screens.visibleFrame(pointer));
}

void RecordingHUDController::handle(RecordingFlowCoordinator::Phase phase) {
    using Phase = RecordingFlowCoordinator::Phase;
    // A new phase drops any pending decay, saved-notice hide and live words.
    m_silenceDecayTask.reset();
    m_savedHideTask.reset();
    hideLiveWords();
    switch (phase) {
    case Phase::idle:
        hide();
        return;
    case Phase::recording:
        // The origin is fixed here, so later showPanel calls keep the pill in place while the
        // pointer moves.
        m_sessionOrigin = placement();
        m_viewModel.setLiveLevels({});
        m_viewModel.setMode(RecordingHUDMode::silent);
        showPanel();
        return;
    case Phase::processing:
        m_viewModel.setMode(RecordingHUDMode::processing);
        showPanel();
        return;
    }
}

void RecordingHUDController::handleSpeechActivity(bool active) {
    // Ignored before the panel exists and while processing, so late speech events cannot turn
    // processing back into speaking.
    if (!m_panel || m_viewModel.mode() == RecordingHUDMode::processing)
        return;
    m_silenceDecayTask.reset();
    if (active) {
        m_viewModel.setMode(RecordingHUDMode::speaking);
        return;
    }
    // Silence starts the decay chain at step 0; a later active event resets the task and ends the
    // chain.
    decayStepDone(0);
}

// The bars fade over 450 ms in seven steps, then the pill turns silent.
void RecordingHUDController::decayStepDone(int step) {
    // After 7 steps the levels have been scaled by 0.6^7 ≈ 0.028. They are then cleared and the
    // mode turns silent.
    if (step == decaySteps) {
        m_silenceDecayTask.reset();
        m_viewModel.setMode(RecordingHUDMode::silent);
        m_viewModel.setLiveLevels({});
        return;
    }
    // Each step schedules the next and replaces the handle, so at most one step is pending. 7 ×
    // 64.29 ms ≈ 450 ms.
    m_silenceDecayTask = m_clock.schedule(decayStep, [this, step] {
        HUDBars::Levels levels = m_viewModel.liveLevels();
        for (float& level : levels)
            level *= decayFactor;
        m_viewModel.setLiveLevels(levels);
        decayStepDone(step + 1);
    });
}

void RecordingHUDController::showError() {
    hideLiveWords();
    // An error always takes a fresh placement, unlike showSaved, which keeps an existing origin.
    m_sessionOrigin = placement();
    m_viewModel.setErrorStart(m_clock.monotonicNow());
    m_viewModel.setMode(RecordingHUDMode::error);
    showPanel();
    m_errorHideTask = m_clock.schedule(errorDuration, [this] { hide(); });
}

void RecordingHUDController::showSaved() {
    hideLiveWords();
    // Keeps the pill where the recording was, if an origin is still set.
    if (!m_sessionOrigin)
        m_sessionOrigin = placement();
    m_viewModel.setSavedStart(m_clock.monotonicNow());
    m_viewModel.setMode(RecordingHUDMode::saved);
    showPanel();
    m_savedHideTask = m_clock.schedule(savedDuration, [this] { hide(); });
}

void RecordingHUDController::hide() {
    m_errorHideTask.reset();
    m_savedHideTask.reset();
    m_silenceDecayTask.reset();
    m_sessionOrigin.reset();
    hideLiveWords();
    if (m_panel)
        m_panel->hide();
}

void RecordingHUDController::showLiveWords(const QString& words) {
    const RecordingHUDMode mode = m_viewModel.mode();
    const bool recording = mode == RecordingHUDMode::silent || mode == RecordingHUDMode::speaking;
    // The strip shows only while the pill is visible, in silent or speaking mode, with an origin.
    // Empty words hide it.
    if (!isVisible() || !recording || !m_sessionOrigin || words.isEmpty()) {
        hideLiveWords();
        return;
    }
    if (!m_liveWords)
        m_liveWords = std::make_unique<LiveWordsView>();
    m_liveWords->setWords(words);
    const QRectF pill(*m_sessionOrigin, QSizeF(OverlayGeometry::pillWidth, OverlayGeometry::pillHeight));
    const QRectF frame =
        OverlayGeometry::liveWordsFrame(pill, m_screens.visibleFrame(*m_sessionOrigin), m_liveWords->preferredWidth());
    m_liveWords->setGeometry(DesktopScreens::toScreen(frame));
    if (!m_liveWords->isVisible())
        m_liveWords->show();
}

void RecordingHUDController::hideLiveWords() {
    if (m_liveWords) {
        m_liveWords->hide();
        // Clearing the words also clears the strip's accessible description.
        m_liveWords->setWords(QString());
    }
}

void RecordingHUDController::showPanel() {
    // Created lazily; the view reads time through the same clock.
    if (!m_panel)
        m_panel = std::make_unique<RecordingHUDView>(m_viewModel, [this] { return m_clock.monotonicNow(); });
    // Without a session origin, for example processing without a recorded start, the pill follows
    // the current pointer placement.
    const QPointF origin = m_sessionOrigin.value_or(placement());
    const QRectF frame(origin, QSizeF(OverlayGeometry::pillWidth, OverlayGeometry::pillHeight));
    m_panel->setGeometry(DesktopScreens::toScreen(frame));
    m_panel->update();
    if (!m_panel->isVisible())
        m_panel->show();
}

bool RecordingHUDController::isVisible() const {
    return m_panel && m_panel->isVisible();
}

} // namespace parlanote
