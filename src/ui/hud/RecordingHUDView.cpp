/*
 * Paints the pill as a row of bars whose heights come from HUDBars for the model's current mode.
 * Three lists work together: m_from, m_to and m_shown. Model changes and timer ticks compute a
 * target, and animateTo eases m_shown from where it is towards that target. The timer runs only
 * while the pill is visible and in a time-driven mode, and hiding snaps the bars to their target.
 * The accessible description follows the mode.
 */
#include "ui/hud/RecordingHUDView.h"

#include "ui/design/Tokens.h"
#include "ui/hud/OverlayGeometry.h"
#include "ui/hud/OverlayWindow.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

namespace parlanote {

namespace {
// What the pill shows, in words, for screen readers.
QString describe(RecordingHUDMode mode) {
    switch (mode) {
    case RecordingHUDMode::silent:
        return QCoreApplication::translate("parlanote::RecordingHUDView", "Listening");
    case RecordingHUDMode::speaking:
        return QCoreApplication::translate("parlanote::RecordingHUDView", "Hearing you");
    case RecordingHUDMode::processing:
        return QCoreApplication::translate("parlanote::RecordingHUDView", "Processing");
    case RecordingHUDMode::error:
        return QCoreApplication::translate("parlanote::RecordingHUDView", "Dictation failed");
    case RecordingHUDMode::saved:
        return QCoreApplication::translate("parlanote::RecordingHUDView", "Saved to the clipboard");
    }
    Q_UNREACHABLE();
}
} // namespace

RecordingHUDView::RecordingHUDView(RecordingHUDViewModel& model, std::function<MonotonicTime()> now, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_now(std::move(now))
    , m_from(HUDBars::computeHeights(Mode::silent, 0))
    , m_to(m_from)
    , m_shown(m_from) {
    OverlayWindow::configure(this, false);
    setWindowTitle(QStringLiteral("Parlanote HUD"));
    setAccessibleName(windowTitle());
    setAccessibleDescription(describe(m_model.mode()));
    setFixedSize(int(OverlayGeometry::pillWidth), int(OverlayGeometry::pillHeight));
    m_timeline.setTimerType(Qt::PreciseTimer);
    connect(&m_timeline, &QTimer::timeout, this, [this] { tick(); });
    m_heightAnimation.setDuration(heightAnimationMs);
    m_heightAnimation.setEasingCurve(QEasingCurve::InOutQuad);
    m_heightAnimation.setStartValue(0.0);
    m_heightAnimation.setEndValue(1.0);
    // Progress runs from 0 to 1 with easing. For example, a bar going from 4 to 10 shows 7 at
    // progress 0.5.
    connect(&m_heightAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double progress = value.toDouble();
        for (int i = 0; i < m_shown.size(); ++i)
            m_shown[i] = m_from[i] + (m_to[i] - m_from[i]) * progress;
        update();
    });
    connect(&m_model, &RecordingHUDViewModel::changed, this, [this] { modelChanged(); });
}

void RecordingHUDView::modelChanged() {
    // Set only when the text differs.
    if (const QString state = describe(m_model.mode()); state != accessibleDescription())
        setAccessibleDescription(state);
    updateTimeline();
    animateTo(targetHeights());
}

void RecordingHUDView::updateTimeline() {
    const Mode mode = m_model.mode();
    // Silent and speaking heights change only with the model, so they need no timer. Processing,
    // error and saved heights depend on elapsed time.
    const bool moving = isVisible() && (mode == Mode::processing || mode == Mode::error || mode == Mode::saved);
    if (!moving) {
        m_timeline.stop();
        return;
    }
    const int interval = mode == Mode::processing ? processingTickMs : frameTickMs;
    // Restarts only on a new interval or a stopped timer; restarting on every model change would
    // push the next tick back.
    if (!m_timeline.isActive() || m_timeline.interval() != interval)
        m_timeline.start(interval);
}

void RecordingHUDView::tick() {
    animateTo(targetHeights());
}

double RecordingHUDView::secondsSince(const std::optional<MonotonicTime>& start) const {
    // No start time counts as 0 seconds.
    return start ? std::chrono::duration<double>(m_now() - *start).count() : 0;
}

QList<double> RecordingHUDView::targetHeights() const {
    switch (m_model.mode()) {
    case Mode::silent:
        return HUDBars::computeHeights(Mode::silent, 0);
    case Mode::speaking:
        return HUDBars::speakingHeights(m_model.liveLevels());
    case Mode::processing:
        // Processing uses seconds since the clock's epoch, so its motion does not restart with
        // each phase.
        return HUDBars::computeHeights(Mode::processing,
                                       std::chrono::duration<double>(m_now().time_since_epoch()).count());
    case Mode::error:
        return HUDBars::computeHeights(Mode::error, secondsSince(m_model.errorStart()));
    case Mode::saved:
        return HUDBars::computeHeights(Mode::saved, secondsSince(m_model.savedStart()));
    }
    Q_UNREACHABLE();
}

void RecordingHUDView::animateTo(const QList<double>& heights) {
    // An unchanged target leaves any running animation alone instead of restarting it on every
    // tick.
    if (heights == m_to)
        return;
    // Starts from what is on screen, so retargeting mid-animation continues without a jump.
    m_from = m_shown;
    m_to = heights;
    // While hidden there is nothing to animate, so the bars jump straight to the target.
    if (!isVisible()) {
        m_shown = heights;
        return;
    }
    m_heightAnimation.stop();
    m_heightAnimation.start();
}

void RecordingHUDView::showEvent(QShowEvent*) {
    updateTimeline();
}

void RecordingHUDView::hideEvent(QHideEvent*) {
    m_timeline.stop();
    m_heightAnimation.stop();
    // Snaps to the target so the next show starts from settled heights.
    m_shown = m_to;
}

void RecordingHUDView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pill's drawn height is rowHeight plus padding, centred vertically in the widget.
    const double pillHeight = rowHeight + 2.0 * verticalPadding;
    const QRectF pill(borderWidth / 2, (height() - pillHeight) / 2, width() - borderWidth, pillHeight);
    painter.setPen(QPen(Tokens::HUD::border(), borderWidth));
    painter.setBrush(Tokens::HUD::fill());
    painter.drawRoundedRect(pill, cornerRadius, cornerRadius);

    const QColor barColor = m_model.mode() == Mode::error ? Tokens::Palette::amber() : Tokens::Palette::tx0();
    const double rowCentre = pill.center().y();
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_shown.size(); ++i) {
        QColor color = barColor;
        // The per-bar opacity multiplies the colour's own alpha.
        color.setAlphaF(float(color.alphaF() * HUDBars::barOpacity(m_model.mode(), i, m_model.liveLevels())));
        painter.setBrush(color);
        // Bars are capped at rowHeight. Bar i's x is horizontalPadding + i × (barWidth +
        // barSpacing).
        const double barHeight = std::min(m_shown[i], double(rowHeight));
        const QRectF bar(horizontalPadding + i * (barWidth + barSpacing), rowCentre - barHeight / 2, barWidth,
                         barHeight);
        painter.drawRoundedRect(bar, barWidth / 2.0, barWidth / 2.0);
    }
}

} // namespace parlanote
