#pragma once

#include "core/panel/CompanionPanelStateRouter.h"
#include "core/support/Clock.h"
#include "ui/panel/PanelGeometry.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QPropertyAnimation;
class QWidget;
class QWindow;

namespace parlanote {

class PanelWindow;

// The companion panel: the overview window at the corner of the tray's screen (onboarding, sign-in or the
// settings overview, as the router decides) and the detail window 12 to its left (languages, vocabulary,
// settings). Slides them in and out, closes them on Escape or when the focus leaves both. Main thread.
class CompanionPanelController : public QObject {
    Q_OBJECT

public:
    static constexpr Duration slideDuration = std::chrono::milliseconds(220);
    static constexpr Duration switchOutDuration = std::chrono::milliseconds(180);
    static constexpr Duration switchInDuration = std::chrono::milliseconds(200);
    static constexpr Duration focusCheckDelay = std::chrono::milliseconds(10);

    // What the windows show: built anew at each rebuild (pages keep no state of their own).
    struct Pages {
        std::function<QWidget*(const CompanionPanelState&, CompanionPanelController&)> overview;
        std::function<QWidget*(DetailVariant, CompanionPanelController&)> detail;
    };
    // Where the panel goes: the visible frame of its screen and the corner, in the design's coordinates.
    struct Placement {
        std::function<QRectF()> visibleFrame;
        std::function<PanelGeometry::Corner()> corner;
    };

    CompanionPanelController(CompanionPanelStateRouter router, Clock& clock, Pages pages, Placement placement,
                             QObject* parent = nullptr);
    ~CompanionPanelController() override;

    // Shows the panel on the page that is right now, unless it is shown.
    void open();
    void show();
    void close();
    void advanceFromSignIn();
    // The walk-through is over: the overview from now on.
    void permissionsComplete();
    // Settings on the overview, shown (the "Settings…" command).
    void openSettings();
    // Stores the state; when it changed, rebuilds the overview, moves it to its target and hides the detail.
    void route(const CompanionPanelState& state);
    void rebuildOverview();
    // Builds the shown detail page again (a new appearance).
    void rebuildDetail();
    void animateOverviewToTarget();

    void toggleDetail(DetailVariant variant);
    void showDetail();
    void switchDetail(DetailVariant variant);
    void hideDetail();
    void handleEscape();
    // The focus left a panel window.
    void focusLeft();
    void contentHeightChanged(double height);

    const CompanionPanelState& state() const { return m_state; }
    DetailVariant detailVariant() const { return m_detailVariant; }
    bool isShown() const;
    bool isDetailShown() const;
    PanelWindow* overviewPanel() const { return m_overviewPanel.get(); }
    PanelWindow* detailPanel() const { return m_detailPanel.get(); }
    QRectF overviewTarget() const;
    QRectF detailTarget() const;

    // While true (the user was sent to the desktop's settings), losing the focus does not close the panel.
    bool suppressResignDismiss = false;

    // For the onboarding: its try-out step suspends the shortcut and greets the user by name.
    std::function<void(bool)> setHotkeySuspended = [](bool) {};
    // Runs before the panel opens, so that it opens on what is true now.
    std::function<void()> beforeOpen = [] {};
    std::function<std::optional<QString>()> firstNameProvider = [] { return std::nullopt; };

private:
    void ensureOverviewPanel();
    void ensureDetailPanel();
    void animate(PanelWindow& panel, const QRectF& designFrame);
    void fade(PanelWindow& panel, double to, Duration duration);
    void placeAt(PanelWindow& panel, const QRectF& designFrame);
    void focusWindowChanged(QWindow* window);
    bool panelHasFocus() const;

    CompanionPanelStateRouter m_router;
    Clock& m_clock;
    Pages m_pages;
    Placement m_placement;
    CompanionPanelState m_state;
    DetailVariant m_detailVariant = DetailVariant::languages;
    double m_overviewContentHeight = 0;
    std::unique_ptr<PanelWindow> m_overviewPanel;
    std::unique_ptr<PanelWindow> m_detailPanel;
    std::unique_ptr<QPropertyAnimation> m_overviewMove;
    std::unique_ptr<QPropertyAnimation> m_detailMove;
    std::unique_ptr<QPropertyAnimation> m_detailFade;
    std::optional<ScheduleHandle> m_closeTask;
    std::optional<ScheduleHandle> m_detailTask;
    std::optional<ScheduleHandle> m_focusCheck;
    std::optional<QRectF> m_cachedFrame;
    bool m_closing = false;
};

} // namespace parlanote
