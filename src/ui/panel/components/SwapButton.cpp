/*
 * Paints a round icon button with two opposed arrows, which makes a half turn over 250 ms on each
 * click. m_target grows by 180 degrees per click and each animation starts from the current angle,
 * so a click during a turn carries on smoothly to the next half turn instead of jumping.
 */
#include "ui/panel/components/SwapButton.h"

#include "ui/design/Tokens.h"
#include "ui/panel/PanelStyle.h"

#include <QPainter>

namespace parlanote {

SwapButton::SwapButton(QWidget* parent)
    : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Swap languages"));
    setToolTip(tr("Swap languages"));
    m_turn.setDuration(250);
    m_turn.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        m_turn.stop();
        // Starting from the live angle rather than the old target keeps a second click mid-turn
        // free of jumps: clicking at 90° animates from 90° to 360°.
        m_turn.setStartValue(m_angle);
        m_target += 180;
        m_turn.setEndValue(m_target);
        m_turn.start();
    });
}

void SwapButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Tokens::Surfaces surfaces = PanelStyle::surfaces();
    // A round card fill, inset 2 px, shows on hover or focus.
    if (hasFocus() || underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(surfaces.card);
        painter.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    }
    // Moving the origin to the centre makes the rotation turn the arrows in place.
    painter.translate(QRectF(rect()).center());
    painter.rotate(m_angle);
    painter.setPen(QPen(surfaces.tx1, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Right arrow above, left arrow below.
    painter.drawLine(QPointF(-6, -3), QPointF(6, -3));
    painter.drawPolyline(QPolygonF{{3, -6}, {6, -3}, {3, 0}});
    painter.drawLine(QPointF(6, 3), QPointF(-6, 3));
    painter.drawPolyline(QPolygonF{{-3, 0}, {-6, 3}, {-3, 6}});
}

} // namespace parlanote
