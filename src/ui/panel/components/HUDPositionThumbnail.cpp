/*
 * Paints a checkable card as a small screen showing where the HUD pill sits for its placement,
 * with the label in a strip below. Only nearCursor gets a pointer with the pill under it. Every
 * other placement puts the pill at the bottom centre.
 */
#include "ui/panel/components/HUDPositionThumbnail.h"

#include "ui/design/Tokens.h"
#include "ui/panel/PanelStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace parlanote {

HUDPositionThumbnail::HUDPositionThumbnail(HUDPlacement placement, QString label, QWidget* parent)
    : QAbstractButton(parent)
    , m_placement(placement) {
    setText(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(label);
}

QSize HUDPositionThumbnail::sizeHint() const {
    return {150, 96};
}

void HUDPositionThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Tokens::Surfaces surfaces = PanelStyle::surfaces();
    // The bottom 22 px are kept off the screen for the label, which is drawn 18 px tall starting 4
    // px below the screen.
    const QRectF screen = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -22.5);
    painter.setBrush(isChecked() ? surfaces.cardActive : surfaces.card);
    // The border uses the accent when checked; otherwise it is line2 with focus and line without.
    painter.setPen(QPen(isChecked() ? Tokens::Palette::accent() : (hasFocus() ? surfaces.line2 : surfaces.line), 1));
    painter.drawRoundedRect(screen, 10, 10);

    // The pill: below a pointer in the middle, or at the bottom centre.
    const QSizeF pill(26, 10);
    // By default the pill is centred horizontally, 10 px above the screen's bottom.
    QPointF pillCentre(screen.center().x(), screen.bottom() - 10);
    // The arrow's tip sits 6 px left of and 12 px above the screen's centre. The pill goes 3 px
    // right of the tip and 22 px below it, just under the arrow's 11-px height.
    if (m_placement == HUDPlacement::nearCursor) {
        const QPointF pointer(screen.center().x() - 6, screen.center().y() - 12);
        QPainterPath arrow;
        arrow.moveTo(pointer);
        arrow.lineTo(pointer + QPointF(0, 11));
        arrow.lineTo(pointer + QPointF(3, 8));
        arrow.lineTo(pointer + QPointF(7, 8));
        arrow.closeSubpath();
        painter.setPen(QPen(surfaces.tx0, 1));
        painter.setBrush(surfaces.tx2);
        painter.drawPath(arrow);
        pillCentre = pointer + QPointF(3, 22);
    }
    // The pill uses the HUD's own colours, not the panel's surfaces.
    painter.setPen(QPen(Tokens::HUD::border(), 0.5));
    painter.setBrush(Tokens::HUD::fill());
    painter.drawRoundedRect(QRectF(pillCentre - QPointF(pill.width() / 2, pill.height() / 2), pill), 5, 5);
    painter.setPen(surfaces.tx1);
    painter.drawText(QRectF(0, screen.bottom() + 4, width(), 18), Qt::AlignCenter, text());
}

} // namespace parlanote
