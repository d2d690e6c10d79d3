#pragma once

#include "core/support/Clock.h"
#include "core/support/Logger.h"
#include "ui/hud/InfoIslandViewModel.h"

#include <QRectF>
#include <functional>
#include <memory>
#include <optional>

class QPropertyAnimation;

namespace parlanote {

class HUDPillAnchoring;
class InfoIslandView;
class KeyEventMonitor;

// The transient notice above (or below) the HUD's pill: saved to clipboard, reconnecting, signed out.
// Timed notices go by themselves; the reconnecting one stays until the program hides it or the user
// closes it (close button, Escape, Ctrl+V), which is reported through onDismiss. Main thread.
class InfoIslandController {
public:
    static constexpr Duration fadeDuration = std::chrono::milliseconds(180);

    // The visible frame of the screen containing a point, in the design's coordinates.
    using VisibleFrame = std::function<QRectF(QPointF)>;
    static VisibleFrame desktopVisibleFrame();

    InfoIslandController(HUDPillAnchoring& hud, KeyEventMonitor& keys, Clock& clock,
                         VisibleFrame visibleFrame = desktopVisibleFrame());
    ~InfoIslandController();

    void show(InfoIslandPayload payload, std::optional<Duration> autoDismissAfter);
    void hide(InfoIslandDismissReason reason, bool fireOnDismiss);

    std::function<void(InfoIslandDismissReason)> onDismiss;

    InfoIslandViewModel& viewModel() { return m_viewModel; }
    InfoIslandView* panel() const { return m_panel.get(); }
    bool isVisible() const;
    bool isMonitoringKeys() const { return m_keyMonitor.has_value(); }
    // Where the island is meant to be (the end of any running move), in the design's coordinates.
    std::optional<QRectF> targetFrame() const { return m_targetFrame; }
    // From the view: the height its content needs.
    void contentHeightChanged(double height);

private:
    QRectF frameFor(const QRectF& anchor) const;
    void createPanel();
    void moveTo(const QRectF& frame, bool animated);
    void installKeyMonitor();
    void removeKeyMonitor();
    void scheduleAutoDismiss(std::optional<Duration> after);
    void finishFadeOut(int generation);

    HUDPillAnchoring& m_hud;
    KeyEventMonitor& m_keys;
    Clock& m_clock;
    VisibleFrame m_visibleFrame;
    Logger m_log{LogCategory::InfoIsland};
    InfoIslandViewModel m_viewModel;
    std::unique_ptr<InfoIslandView> m_panel;
    std::unique_ptr<QPropertyAnimation> m_frameAnimation;
    std::unique_ptr<QPropertyAnimation> m_fadeAnimation;
    std::optional<int> m_keyMonitor;
    std::optional<ScheduleHandle> m_autoDismissTask;
    std::optional<ScheduleHandle> m_fadeOutTask;
    std::optional<QRectF> m_anchorFrame;
    std::optional<QRectF> m_targetFrame;
    double m_measuredContentHeight = 0;
    int m_fadeOutGeneration = 0;
};

} // namespace parlanote
