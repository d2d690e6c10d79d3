/*
 * Draws the first-run pictograms as strokes laid out in a 24 × 24 design box, which paintSymbol
 * maps onto any rectangle. symbolPixmap renders one symbol into a transparent pixmap at double
 * density. paintSymbol sets the transform, a round-capped pen and an empty brush before any helper
 * runs, and restores the painter afterwards. The helpers rely on that setup and add only paths,
 * lines and points, so the caller's painter state is left as it was.
 */
#include "ui/onboarding/Symbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace parlanote {

namespace {

// Coordinates in a 24 × 24 design box.
void paintMic(QPainter& painter) {
    // A corner radius of 3.5, half the 7 width, makes the top and bottom ends fully round, giving
    // a capsule.
    painter.drawRoundedRect(QRectF(8.5, 3, 7, 12), 3.5, 3.5);
    QPainterPath cup;
    cup.moveTo(5.5, 11);
    // The circle is centred at (12, 11) with radius 6.5. Starting at 180° and sweeping 180° goes
    // from the left point through the bottom at y 17.5 to the right, so the cup hangs under the
    // capsule.
    cup.arcTo(QRectF(5.5, 4.5, 13, 13), 180, 180);
    painter.drawPath(cup);
    // The stem starts at 17.5, the lowest point of the cup's arc.
    painter.drawLine(QPointF(12, 17.5), QPointF(12, 21));
}

void paintShield(QPainter& painter) {
    QPainterPath shield;
    shield.moveTo(12, 3);
    shield.lineTo(19.5, 6);
    // The two curves mirror each other around x = 12 and meet at the point (12, 21).
    shield.cubicTo(19.5, 13, 17, 18, 12, 21);
    shield.cubicTo(7, 18, 4.5, 13, 4.5, 6);
    shield.closeSubpath();
    painter.drawPath(shield);
}

// Each quadratic uses the centre as its control point, which pulls the edges inward and leaves
// four sharp tips at distance r from c.
void paintSparkle(QPainter& painter, QPointF c, double r) {
    QPainterPath star;
    star.moveTo(c.x(), c.y() - r);
    star.quadTo(c, QPointF(c.x() + r, c.y()));
    star.quadTo(c, QPointF(c.x(), c.y() + r));
    star.quadTo(c, QPointF(c.x() - r, c.y()));
    star.quadTo(c, QPointF(c.x(), c.y() - r));
    painter.drawPath(star);
}

void paintWaveform(QPainter& painter) {
    // The bars are centred on y 12 with these heights. x runs 3, 6, … 21 across the box.
    const double heights[] = {4, 9, 14, 9, 16, 7, 4};
    for (int i = 0; i < 7; ++i) {
        const double x = 3 + i * 3;
        painter.drawLine(QPointF(x, 12 - heights[i] / 2), QPointF(x, 12 + heights[i] / 2));
    }
}

void paintCommand(QPainter& painter) {
    painter.drawRoundedRect(QRectF(3, 6, 18, 12), 3, 3);
    for (double x : {7.0, 11.0, 15.0})
        painter.drawPoint(QPointF(x, 10));
    painter.drawLine(QPointF(8, 14.5), QPointF(16, 14.5));
}

void paintApple(QPainter& painter) {
    QPainterPath body;
    body.addEllipse(QRectF(5, 7.5, 7.5, 12.5));
    body.addEllipse(QRectF(11.5, 7.5, 7.5, 12.5));
    // The two ellipses overlap by one unit. simplified() merges them into one outline, which is
    // filled in the pen's colour because the brush is empty.
    painter.fillPath(body.simplified(), painter.pen().color());
    painter.drawLine(QPointF(12, 7.5), QPointF(14, 3.5));
}

} // namespace

void paintSymbol(QPainter& painter, Symbol symbol, const QRectF& box, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // The pen's 1.8 width is in design units, so strokes thicken with the box. A 48 × 48 box
    // doubles everything, including the stroke, to 3.6.
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    switch (symbol) {
    case Symbol::mic:
        paintMic(painter);
        break;
    case Symbol::shield:
        paintShield(painter);
        break;
    case Symbol::sparkles:
        // This is the only case that fills, so it sets the brush just for the two stars.
        painter.setBrush(color);
        paintSparkle(painter, {10, 13}, 7);
        paintSparkle(painter, {18, 5.5}, 3.5);
        break;
    case Symbol::waveform:
        paintWaveform(painter);
        break;
    case Symbol::checkmark:
        painter.drawPolyline(QPolygonF{{5, 12.5}, {10, 17.5}, {19, 6.5}});
        break;
    case Symbol::xmark:
        painter.drawLine(QPointF(6, 6), QPointF(18, 18));
        painter.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Symbol::command:
        paintCommand(painter);
        break;
    case Symbol::googleMark:
        painter.drawEllipse(QRectF(3, 3, 18, 18));
        // Angles are in sixteenths of a degree. The arc runs from 30° through 300°, leaving a 60°
        // gap at three o'clock where the bar reaches out to 16.5, the inner circle's right edge.
        painter.drawArc(QRectF(7.5, 7.5, 9, 9), 30 * 16, 300 * 16);
        painter.drawLine(QPointF(12, 12), QPointF(16.5, 12));
        break;
    case Symbol::appleMark:
        paintApple(painter);
        break;
    }
    painter.restore();
}

QPixmap symbolPixmap(Symbol symbol, int size, const QColor& color) {
    // Twice the pixels with a device pixel ratio of 2 keeps the logical size at size × size. A
    // size of 20 gives 40 × 40 pixels.
    QPixmap picture(size * 2, size * 2);
    picture.setDevicePixelRatio(2);
    // A new pixmap's contents are undefined, so it is cleared before painting.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paintSymbol(painter, symbol, QRectF(0, 0, size, size), color);
    return picture;
}

} // namespace parlanote
