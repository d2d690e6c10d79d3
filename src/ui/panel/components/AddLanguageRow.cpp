/*
 * Paints a clickable row with an accent plus sign and the language name. A rounded card fill
 * appears behind it while the pointer is over it or it has focus.
 */
#include "ui/panel/components/AddLanguageRow.h"

#include "ui/design/Tokens.h"
#include "ui/panel/PanelStyle.h"

#include <QPainter>

namespace parlanote {

AddLanguageRow::AddLanguageRow(const QString& name, QWidget* parent)
    : QAbstractButton(parent) {
    setText(name);
    // The accessible name adds the action, so a screen reader announces more than the bare
    // language.
    setAccessibleName(tr("Add %1").arg(name));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // With the hover attribute the row repaints on enter and leave, so the underMouse highlight
    // follows the pointer.
    setAttribute(Qt::WA_Hover);
}

void AddLanguageRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Tokens::Surfaces surfaces = PanelStyle::surfaces();
    const QRectF row = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (underMouse() || hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(surfaces.card);
        painter.drawRoundedRect(row, 8, 8);
    }
    // The plus is centred 14 px from the left with 4-px arms, so the text starting at 28 px clears
    // it.
    const QPointF plus(row.left() + 14, row.center().y());
    painter.setPen(QPen(Tokens::Palette::accent(), 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(plus - QPointF(4, 0), plus + QPointF(4, 0));
    painter.drawLine(plus - QPointF(0, 4), plus + QPointF(0, 4));
    painter.setPen(surfaces.tx1);
    painter.drawText(row.adjusted(28, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace parlanote
