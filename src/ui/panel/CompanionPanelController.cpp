/*
 * Drives the companion panel's two windows. The router picks a state, Pages build each window's
 * widget for that state or detail variant, and Placement with PanelGeometry gives the design-space
 * targets that the geometry animations move to. Delayed steps, such as finishing a close, swapping
 * or hiding the detail and re-checking focus, go through Clock::schedule, with each handle kept in
 * an optional member. m_cachedFrame pins the screen frame from show until a close finishes.
 * m_closing makes isShown false during the slide-out. Both windows are created on first use.
 */
#include "ui/panel/CompanionPanelController.h"

#include "ui/hud/DesktopScreens.h"
#include "ui/panel/PanelWindow.h"

#include <QApplication>
#include <QPropertyAnimation>
#include <QWindow>

namespace parlanote {

namespace {
// duration_cast truncates toward zero before the conversion to int that QPropertyAnimation takes.
int milliseconds(Duration duration) {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
}
} // namespace

// m_state starts as the router's decision, so the first route() call only rebuilds when its state
// differs from that.
CompanionPanelController::CompanionPanelController(CompanionPanelStateRouter router, Clock& clock, Pages pages,
                                                   Placement placement, QObject* parent)
    : QObject(parent)
    , m_router(router)
    , m_clock(clock)
    , m_pages(std::move(pages))
    , m_placement(std::move(placement))
    , m_state(m_router.decide()) {
    // Passing this as the context ties the connection to the controller, so it ends when the
    // controller is destroyed.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) { focusWindowChanged(window); });
    // Back from the desktop's settings: the panel may close on focus loss again, and comes forward.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState applicationState) {
        // Only becoming active matters. Going inactive is handled by the focus-change path.
        if (applicationState != Qt::ApplicationActive)
            return;
        suppressResignDismiss = false;
        if (isShown() && !panelHasFocus()) {
            m_overviewPanel->raise();
            m_overviewPanel->activateWindow();
        }
    });
}

CompanionPanelController::~CompanionPanelController() = default;

QRectF CompanionPanelController::overviewTarget() const {
    // While open, the frame cached at show() keeps targets on the same screen. When nothing is
    // cached, the live frame is read.
    const QRectF visible = m_cachedFrame.value_or(m_placement.visibleFrame());
    return PanelGeometry::overviewTarget(m_placement.corner(), m_overviewContentHeight, visible);
}

QRectF CompanionPanelController::detailTarget() const {
    return PanelGeometry::detailTarget(overviewTarget());
}

bool CompanionPanelController::isShown() const {
    // During the slide-out the window is still visible but counts as not shown, so open() or
    // show() brings it back.
    return m_overviewPanel && m_overviewPanel->isVisible() && !m_closing;
}

bool CompanionPanelController::isDetailShown() const {
    // A pending switch or hide makes the detail count as hidden, so toggleDetail then goes through
    // showDetail, which resets that task.
    return m_detailPanel && m_detailPanel->isVisible() && !m_detailTask;
}

void CompanionPanelController::open() {
    if (isShown())
        return;
    // Runs before route so that the router decides on fresh data.
    beforeOpen();
    route(m_router.decide());
    show();
}

void CompanionPanelController::show() {
    // Clearing m_closing makes a reopen during the slide-out count as shown again.
    m_closeTask.reset();
    m_closing = false;
    if (!m_cachedFrame)
        m_cachedFrame = m_placement.visibleFrame(); // the screen stays the same while the panel is open
    ensureOverviewPanel();
    rebuildOverview();
    const QRectF target = overviewTarget();
    // Only a hidden window jumps off to the right first. A visible one animates on from where it
    // is.
    if (!m_overviewPanel->isVisible())
        placeAt(*m_overviewPanel, PanelGeometry::slidOut(target));
    m_overviewPanel->show();
    m_overviewPanel->raise();
    m_overviewPanel->activateWindow();
    animate(*m_overviewPanel, target);
}

void CompanionPanelController::close() {
    if (!isShown()) {
        // Releasing the frame makes the next show read the screen again.
        m_cachedFrame.reset();
        return;
    }
    // The detail starts fading out first, so both windows leave together.
    hideDetail();
    m_closing = true;
    animate(*m_overviewPanel, PanelGeometry::slidOut(overviewTarget()));
    // The delay equals the slide animation's length (220 ms), so the window hides just as it
    // arrives off to the right.
    m_closeTask = m_clock.schedule(slideDuration, [this] {
        m_closeTask.reset();
        m_overviewPanel->hide();
        m_closing = false;
        m_cachedFrame.reset();
    });
}

void CompanionPanelController::permissionsComplete() {
    // This only routes. It does not open the panel.
    route(CompanionPanelState::settings());
}

void CompanionPanelController::openSettings() {
    route(CompanionPanelState::settings());
    show();
}

void CompanionPanelController::advanceFromSignIn() {
    // The router decides again, and the panel is shown only if it is not already shown.
    route(m_router.decide());
    if (!isShown())
        show();
}

void CompanionPanelController::route(const CompanionPanelState& state) {
    // Only operator== is used. The new state is stored even when it compares equal.
    const bool changed = !(state == m_state);
    m_state = state;
    if (!changed)
        return;
    rebuildOverview();
    animateOverviewToTarget();
    hideDetail();
}

void CompanionPanelController::rebuildOverview() {
    // Before the first show there is no window. show() rebuilds once the window exists.
    if (m_overviewPanel && m_pages.overview)
        m_overviewPanel->setPage(m_pages.overview(m_state, *this));
}

void CompanionPanelController::rebuildDetail() {
    // Only a visible detail is rebuilt, while the overview is always repainted.
    if (m_detailPanel && m_detailPanel->isVisible() && m_pages.detail) {
        m_detailPanel->setPage(m_pages.detail(m_detailVariant, *this));
        m_detailPanel->update();
    }
    if (m_overviewPanel)
        m_overviewPanel->update();
}

void CompanionPanelController::contentHeightChanged(double height) {
    // Changes under one unit are ignored. Going from 400.4 to 400.9 stores nothing and moves
    // nothing.
    if (std::abs(height - m_overviewContentHeight) < 1)
        return;
    m_overviewContentHeight = height;
    animateOverviewToTarget();
}

void CompanionPanelController::animateOverviewToTarget() {
    if (isShown())
        animate(*m_overviewPanel, overviewTarget());
    if (isDetailShown())
        animate(*m_detailPanel, detailTarget());
}

void CompanionPanelController::toggleDetail(DetailVariant variant) {
    // Three cases: hidden shows the given variant, shown with another variant switches, and the
    // same variant hides.
    if (!isDetailShown()) {
        m_detailVariant = variant;
        showDetail();
    } else if (m_detailVariant != variant) {
        switchDetail(variant);
    } else {
        hideDetail();
    }
}

void CompanionPanelController::showDetail() {
    // The detail only appears beside a shown overview.
    if (!isShown())
        return;
    // This is read before ensureDetailPanel, which may create the window.
    const bool wasVisible = m_detailPanel && m_detailPanel->isVisible();
    ensureDetailPanel();
    m_detailTask.reset();
    if (!wasVisible) {
        // A newly shown detail jumps to its target transparent and fades in. One still visible,
        // for instance mid-hide, moves to the target and fades back to 1.
        m_detailPanel->setPage(m_pages.detail ? m_pages.detail(m_detailVariant, *this) : nullptr);
        placeAt(*m_detailPanel, detailTarget());
        m_detailPanel->setWindowOpacity(0);
        m_detailPanel->show();
        m_detailPanel->raise();
    } else {
        animate(*m_detailPanel, detailTarget());
    }
    fade(*m_detailPanel, 1, slideDuration);
}

// The old page fades out, the new one fades in at the detail's place.
void CompanionPanelController::switchDetail(DetailVariant variant) {
    // Fade out over 180 ms, then swap, place and fade in over 200 ms. m_detailVariant keeps the
    // old value until the swap runs.
    fade(*m_detailPanel, 0, switchOutDuration);
    m_detailTask = m_clock.schedule(switchOutDuration, [this, variant] {
        m_detailTask.reset();
        m_detailVariant = variant;
        m_detailPanel->setPage(m_pages.detail ? m_pages.detail(variant, *this) : nullptr);
        placeAt(*m_detailPanel, detailTarget());
        m_detailPanel->setWindowOpacity(0);
        fade(*m_detailPanel, 1, switchInDuration);
    });
}

void CompanionPanelController::hideDetail() {
    if (!m_detailPanel || !m_detailPanel->isVisible())
        return;
    fade(*m_detailPanel, 0, slideDuration);
    // After the fade the window hides and is left at full opacity.
    m_detailTask = m_clock.schedule(slideDuration, [this] {
        m_detailTask.reset();
        m_detailPanel->hide();
        m_detailPanel->setWindowOpacity(1);
    });
}

void CompanionPanelController::handleEscape() {
    // A first Escape closes the detail, and a second one closes the panel.
    if (isDetailShown())
        hideDetail();
    else
        close();
}

bool CompanionPanelController::panelHasFocus() const {
    // An open popup from a page counts as focus, so opening a drop-down does not close the panel.
    if (QApplication::activePopupWidget())
        return true; // one of the pages' drop-downs
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus && ((m_overviewPanel && focus == m_overviewPanel->windowHandle()) ||
                     (m_detailPanel && focus == m_detailPanel->windowHandle()));
}

void CompanionPanelController::focusWindowChanged(QWindow*) {
    if (isShown() && !panelHasFocus())
        focusLeft();
}

// Focus may only be moving between the two windows: look again a moment later.
void CompanionPanelController::focusLeft() {
    if (suppressResignDismiss)
        return;
    // The check runs 10 ms later, so focus passing between the overview and the detail does not
    // close the panel. A newer schedule replaces the stored handle.
    m_focusCheck = m_clock.schedule(focusCheckDelay, [this] {
        m_focusCheck.reset();
        if (!panelHasFocus())
            close();
    });
}

void CompanionPanelController::ensureOverviewPanel() {
    if (m_overviewPanel)
        return;
    m_overviewPanel = std::make_unique<PanelWindow>(QStringLiteral("Parlanote"));
    // Only the overview reports its content height. The detail's height follows it through
    // detailTarget.
    m_overviewPanel->onContentHeightChange = [this](double height) { contentHeightChanged(height); };
    m_overviewPanel->onEscape = [this] { handleEscape(); };
    m_overviewPanel->onOpenSettings = [this] { openSettings(); };
    // The animation drives the window's geometry property and is owned by the controller.
    m_overviewMove = std::make_unique<QPropertyAnimation>(m_overviewPanel.get(), "geometry");
    m_overviewMove->setDuration(milliseconds(slideDuration));
    m_overviewMove->setEasingCurve(QEasingCurve::OutCubic);
}

void CompanionPanelController::ensureDetailPanel() {
    if (m_detailPanel)
        return;
    m_detailPanel = std::make_unique<PanelWindow>(QStringLiteral("Parlanote details"));
    m_detailPanel->onEscape = [this] { handleEscape(); };
    m_detailPanel->onOpenSettings = [this] { openSettings(); };
    m_detailMove = std::make_unique<QPropertyAnimation>(m_detailPanel.get(), "geometry");
    m_detailMove->setDuration(milliseconds(slideDuration));
    m_detailMove->setEasingCurve(QEasingCurve::OutCubic);
    // The fade's duration is set on each call by fade().
    m_detailFade = std::make_unique<QPropertyAnimation>(m_detailPanel.get(), "windowOpacity");
}

void CompanionPanelController::placeAt(PanelWindow& panel, const QRectF& designFrame) {
    // The animation is chosen by identity. Any panel other than the overview uses the detail's
    // move.
    QPropertyAnimation* move = &panel == m_overviewPanel.get() ? m_overviewMove.get() : m_detailMove.get();
    move->stop();
    // Stopping the move keeps a running animation from overwriting this jump. The design frame is
    // converted to screen coordinates.
    panel.setGeometry(DesktopScreens::toScreen(designFrame));
}

void CompanionPanelController::animate(PanelWindow& panel, const QRectF& designFrame) {
    QPropertyAnimation* move = &panel == m_overviewPanel.get() ? m_overviewMove.get() : m_detailMove.get();
    move->stop();
    // Starting from the current geometry lets an interrupted move carry on smoothly.
    move->setStartValue(panel.geometry());
    move->setEndValue(DesktopScreens::toScreen(designFrame));
    move->start();
}

void CompanionPanelController::fade(PanelWindow& panel, double to, Duration duration) {
    // The single fade animation belongs to the detail window. Starting from the current opacity
    // lets a fade reverse part-way through.
    m_detailFade->stop();
    m_detailFade->setDuration(milliseconds(duration));
    m_detailFade->setStartValue(panel.windowOpacity());
    m_detailFade->setEndValue(to);
    m_detailFade->start();
}

} // namespace parlanote
