/*
 * Paints a checkable button as a rounded card with a bold title, a word-wrapped subtitle and,
 * while checked, an accent check mark in the top-right corner. The card carries the mode it stands
 * for, which mode() returns.
 */
#include "ui/panel/components/RecordingModeCard.h"

#include "ui/design/Tokens.h"
#include "ui/panel/PanelStyle.h"

#include <QPainter>

namespace parlanote {

RecordingModeCard::RecordingModeCard(RecordingMode mode, QString title, QString subtitle, QWidget* parent)
    : QAbstractButton(parent)
    , m_mode(mode)
    , m_subtitle(std::move(subtitle)) {
    setText(title);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title);
    // The subtitle also serves as the accessible description, so screen readers hear the
    // explanation as well as the title.
    setAccessibleDescription(m_subtitle);
}

QSize RecordingModeCard::sizeHint() const {
    return {150, 64};
}

void RecordingModeCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Tokens::Surfaces surfaces = PanelStyle::surfaces();
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool selected = isChecked();
    painter.setBrush(selected ? surfaces.cardActive : surfaces.card);
    // The border uses the accent when checked; otherwise it is line2 with focus and line without.
    painter.setPen(QPen(selected ? Tokens::Palette::accent() : (hasFocus() ? surfaces.line2 : surfaces.line), 1));
    painter.drawRoundedRect(card, 12, 12);
    QFont title = font();
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(surfaces.tx0);
    // The title's 28-px right margin keeps it clear of the check mark, which starts 20 px from the
    // right edge.
    painter.drawText(card.adjusted(12, 10, -28, 0), Qt::AlignLeft | Qt::AlignTop, text());
    painter.setFont(font());
    painter.setPen(surfaces.tx2);
    // The subtitle starts 30 px down, below the title line, and wraps within the card's width.
    painter.drawText(card.adjusted(12, 30, -10, -6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_subtitle);
    if (selected) {
        painter.setPen(QPen(Tokens::Palette::accent(), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF corner(card.right() - 20, card.top() + 14);
        // A two-stroke tick about 9 px wide, drawn only for the selected card.
        painter.drawPolyline(QPolygonF{corner + QPointF(0, 4), corner + QPointF(3.5, 7.5), corner + QPointF(9, 1)});
    }
}

} // namespace parlanote
