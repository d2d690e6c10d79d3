#pragma once

#include "core/flow/RecordingFlowCoordinator.h"
#include "core/hud/HUDControlling.h"
#include "core/support/ScopedHandle.h"
#include "ui/hud/HUDPillAnchoring.h"
#include "ui/hud/RecordingHUDViewModel.h"

#include <QPointF>
#include <QRectF>
#include <functional>
#include <memory>

namespace parlanote {

class Clock;
class LiveWordsView;
class RecordingHUDView;

// Shows the recording HUD's pill while a dictation runs: where it goes, what mode it shows, and the
// short error and saved notices. Driven from outside only (phases, speech activity, levels). Main thread.
class RecordingHUDController final : public HUDControlling, public HUDPillAnchoring {
public:
    static constexpr int decaySteps = 7;
    static constexpr Duration decayStep = std::chrono::nanoseconds(64'285'714); // a seventh of 450 ms
    static constexpr float decayFactor = 0.6f;
    static constexpr Duration errorDuration = std::chrono::milliseconds(1500);
    static constexpr Duration savedDuration = std::chrono::milliseconds(2000);

    // Where things are on screen, in the design's coordinates (origin bottom left, y up).
    struct Screens {
        std::function<QPointF()> mouseLocation;
        // The visible frame of the screen containing a point (else the main screen's; else empty).
        std::function<QRectF(QPointF)> visibleFrame;
    };
    static Screens desktopScreens();

    RecordingHUDController(Clock& clock, std::function<HUDPlacement()> placementProvider,
                           Screens screens = desktopScreens());
    ~RecordingHUDController() override;

    void handle(RecordingFlowCoordinator::Phase phase);
    void handleSpeechActivity(bool active);
    void showSaved() override;
    void showError() override;
    void hide();
    // The words heard so far while recording, beside the pill; nothing at other times.
    void showLiveWords(const QString& words);

    std::optional<QPointF> sessionOrigin() const override { return m_sessionOrigin; }
    RecordingHUDViewModel& viewModel() { return m_viewModel; }
    // The window, once shown for the first time.
    RecordingHUDView* panel() const { return m_panel.get(); }
    LiveWordsView* liveWords() const { return m_liveWords.get(); }
    bool isVisible() const;
    bool savedNoticePending() const { return bool(m_savedHideTask); }

private:
    QPointF placement() const;
    void showPanel();
    void decayStepDone(int step);
    void hideLiveWords();

    Clock& m_clock;
    std::function<HUDPlacement()> m_placementProvider;
    Screens m_screens;
    RecordingHUDViewModel m_viewModel;
    std::unique_ptr<RecordingHUDView> m_panel;
    std::unique_ptr<LiveWordsView> m_liveWords;
    std::optional<ScheduleHandle> m_errorHideTask;
    std::optional<ScheduleHandle> m_savedHideTask;
    std::optional<ScheduleHandle> m_silenceDecayTask;
    std::optional<QPointF> m_sessionOrigin;
};

} // namespace parlanote
