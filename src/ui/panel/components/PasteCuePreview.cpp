/*
 * Paints a fixed miniature of the clipboard notice: a capsule in the HUD's fill and border, a
 * green check inside a circle, and bold text at 80% of the widget's font.
 */
#include "ui/panel/components/PasteCuePreview.h"

#include "ui/design/Tokens.h"

#include <QPainter>

namespace parlanote {

PasteCuePreview::PasteCuePreview(QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(tr("Preview of the paste hint"));
}

// The island's own look, whatever the panel's appearance.
void PasteCuePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF island = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Tokens::HUD::border(), 0.5));
    painter.setBrush(Tokens::HUD::fill());
    // A corner radius of half the height makes the ends fully round: at the 26-px hint the rect is
    // 25 px tall and the radius is 12.5.
    painter.drawRoundedRect(island, island.height() / 2, island.height() / 2);
    // A 9-px circle 8 px in from the left and centred vertically. The check's three points are
    // offsets from its top-left corner.
    const QRectF glyph(island.left() + 8, island.center().y() - 4.5, 9, 9);
    painter.setPen(QPen(Tokens::Palette::green(), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(glyph);
    painter.drawPolyline(QPolygonF{glyph.topLeft() + QPointF(2.5, 4.8), glyph.topLeft() + QPointF(4, 6.3),
                                   glyph.topLeft() + QPointF(6.6, 3.2)});
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.8);
    small.setBold(true);
    painter.setFont(small);
    painter.setPen(Tokens::Palette::tx0());
    // The text starts 22 px in, past the glyph that ends at 17 px, and stops 6 px short of the
    // right end.
    painter.drawText(island.adjusted(22, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, tr("Saved to clipboard"));
}

} // namespace parlanote
