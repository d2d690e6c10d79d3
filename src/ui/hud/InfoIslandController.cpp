/*
 * Shows one notice at a time in a panel placed from the HUD pill's frame. show records the pill as
 * the anchor, frames the panel and either slides a visible panel to the new frame or places a new
 * one. Timed notices schedule a hide on the clock, and sticky ones install an Escape monitor. hide
 * fades the opacity over fadeDuration and schedules finishFadeOut, which hides the panel and
 * clears its state. A generation counter makes only the latest fade-out finish.
 */
#include "ui/hud/InfoIslandController.h"

#include "core/hotkey/KeyCodes.h"
#include "core/system/KeyEventMonitor.h"
#include "ui/hud/DesktopScreens.h"
#include "ui/hud/HUDPillAnchoring.h"
#include "ui/hud/InfoIslandView.h"
#include "ui/hud/OverlayGeometry.h"

#include <QPropertyAnimation>
#include <QTimer>

namespace parlanote {

InfoIslandController::VisibleFrame InfoIslandController::desktopVisibleFrame() {
    // The default frame source. The constructor accepts any other function of the same shape.
    return DesktopScreens::visibleFrameAt;
}

InfoIslandController::InfoIslandController(HUDPillAnchoring& hud, KeyEventMonitor& keys, Clock& clock,
                                           VisibleFrame visibleFrame)
    : m_hud(hud)
    , m_keys(keys)
    , m_clock(clock)
    , m_visibleFrame(std::move(visibleFrame)) {
    // The close button hides the notice and fires onDismiss.
    m_viewModel.onCloseTapped = [this] { hide(InfoIslandDismissReason::closeButton, true); };
}

InfoIslandController::~InfoIslandController() {
    // Removing the monitor ensures its callback, which captures this, cannot run after
    // destruction.
    removeKeyMonitor();
}

QRectF InfoIslandController::frameFor(const QRectF& anchor) const {
    // The visible frame is taken from the screen under the anchor's top-left corner.
    return OverlayGeometry::islandFrame(anchor, m_visibleFrame(anchor.topLeft()));
}

void InfoIslandController::show(InfoIslandPayload payload, std::optional<Duration> autoDismissAfter) {
    // The earlier notice's auto-dismiss task is dropped first, even on the no-anchor return below.
    m_autoDismissTask.reset();
    const std::optional<QPointF> origin = m_hud.sessionOrigin();
    if (!origin) {
        m_log.error(QStringLiteral("info_island_show_no_anchor"));
        return;
    }
    // The anchor is a pill-sized rectangle standing at the pill's origin.
    m_anchorFrame = QRectF(*origin, QSizeF(OverlayGeometry::pillWidth, OverlayGeometry::pillHeight));
    m_viewModel.setPayload(payload);
    const QRectF frame = frameFor(*m_anchorFrame);
    createPanel();
    ++m_fadeOutGeneration; // a fade-out still running from an earlier hide must not close this notice
    m_fadeOutTask.reset();

    // A visible panel slides to the new frame. A hidden one is placed at once, fully opaque.
    const bool replacing = m_panel->isVisible();
    if (replacing) {
        moveTo(frame, true);
    } else {
        moveTo(frame, false);
        m_panel->setWindowOpacity(1);
        m_panel->show();
    }
    // A replacement can arrive mid fade-out, so the fade is stopped and full opacity restored.
    if (m_fadeAnimation)
        m_fadeAnimation->stop();
    m_panel->setWindowOpacity(1);
    // Timed notices ignore keys. Sticky ones close on Escape.
    if (autoDismissAfter)
        removeKeyMonitor();
    else
        installKeyMonitor();
    scheduleAutoDismiss(autoDismissAfter);
    m_log.info(replacing ? QStringLiteral("info_island_replaced") : QStringLiteral("info_island_shown"));
}

void InfoIslandController::hide(InfoIslandDismissReason reason, bool fireOnDismiss) {
    m_autoDismissTask.reset();
    // An invisible island only drops its monitor and never fires onDismiss.
    if (!isVisible()) {
        removeKeyMonitor();
        return;
    }
    const int generation = ++m_fadeOutGeneration;
    removeKeyMonitor();
    if (!m_fadeAnimation) {
        // Created on the first hide. The panel already exists because it is visible.
        m_fadeAnimation = std::make_unique<QPropertyAnimation>(m_panel.get(), "windowOpacity");
        m_fadeAnimation->setDuration(int(std::chrono::duration_cast<std::chrono::milliseconds>(fadeDuration).count()));
    }
    m_fadeAnimation->stop();
    m_fadeAnimation->setStartValue(m_panel->windowOpacity());
    m_fadeAnimation->setEndValue(0.0);
    m_fadeAnimation->start();
    // The clock, not the animation, ends the hide. Both use fadeDuration.
    m_fadeOutTask = m_clock.schedule(fadeDuration, [this, generation] { finishFadeOut(generation); });
    m_log.info(QStringLiteral("info_island_dismissed reason=%1").arg(rawValue(reason)));
    if (fireOnDismiss && onDismiss)
        onDismiss(reason);
}

void InfoIslandController::finishFadeOut(int generation) {
    // Example: hide makes generation 3, then show makes it 4 within fadeDuration. The generation-3
    // task then returns here and leaves the new notice up.
    if (generation != m_fadeOutGeneration)
        return;
    if (m_fadeAnimation)
        m_fadeAnimation->stop();
    m_panel->hide();
    m_panel->setWindowOpacity(1);
    // Payload, anchor, target and measured height are cleared, so the next show starts fresh.
    m_viewModel.setPayload(std::nullopt);
    m_anchorFrame.reset();
    m_targetFrame.reset();
    m_measuredContentHeight = 0;
}

void InfoIslandController::contentHeightChanged(double height) {
    // Ignores non-positive heights and changes under one point, such as 40.0 to 40.6.
    if (height <= 0 || std::abs(height - m_measuredContentHeight) < 1)
        return;
    m_measuredContentHeight = height;
    if (isVisible() && m_anchorFrame)
        moveTo(frameFor(*m_anchorFrame), true);
}

void InfoIslandController::createPanel() {
    // The panel and its frame animation are built once and reused for every notice.
    if (m_panel)
        return;
    m_panel = std::make_unique<InfoIslandView>(m_viewModel);
    m_panel->onContentHeightChange = [this](double height) { contentHeightChanged(height); };
    m_frameAnimation = std::make_unique<QPropertyAnimation>(m_panel.get(), "geometry");
    m_frameAnimation->setDuration(int(std::chrono::duration_cast<std::chrono::milliseconds>(fadeDuration).count()));
}

void InfoIslandController::moveTo(const QRectF& frame, bool animated) {
    m_targetFrame = frame;
    const QRect geometry = DesktopScreens::toScreen(frame);
    m_frameAnimation->stop();
    // The running slide is stopped first, so it cannot overwrite the geometry being set.
    if (!animated) {
        m_panel->setGeometry(geometry);
        return;
    }
    m_frameAnimation->setStartValue(m_panel->geometry());
    m_frameAnimation->setEndValue(geometry);
    m_frameAnimation->start();
}

// Escape closes the sticky notice. Ctrl+V does not: typed in another window it means paste there, not
// "stop retrying my dictation".
void InfoIslandController::installKeyMonitor() {
    removeKeyMonitor();
    // Only key-down events reach the callback.
    m_keyMonitor = m_keys.install(KeyEventMonitor::keyDownMask, [this](const KeyEvent& event) {
        if (event.keyCode != KeyCodes::escape)
            return;
        // After the monitor's own dispatch, which must not see it removed under its feet.
        QTimer::singleShot(0, m_panel.get(), [this] { hide(InfoIslandDismissReason::escKey, true); });
    });
}

void InfoIslandController::removeKeyMonitor() {
    // std::exchange empties the optional before removal, so a second call does nothing.
    if (m_keyMonitor)
        m_keys.remove(*std::exchange(m_keyMonitor, std::nullopt));
}

void InfoIslandController::scheduleAutoDismiss(std::optional<Duration> after) {
    if (after)
        m_autoDismissTask = m_clock.schedule(*after, [this] { hide(InfoIslandDismissReason::external, false); });
}

bool InfoIslandController::isVisible() const {
    // False before the first show creates the panel.
    return m_panel && m_panel->isVisible();
}

} // namespace parlanote
