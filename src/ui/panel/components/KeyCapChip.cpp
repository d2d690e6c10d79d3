/*
 * Paints a keyboard key cap with its label. A shape offset downward forms the key's lower edge and
 * the face is drawn over it, using the accent colours when marked.
 */
#include "ui/panel/components/KeyCapChip.h"

#include "ui/design/Tokens.h"
#include "ui/panel/PanelStyle.h"

#include <QPainter>

namespace parlanote {

KeyCapChip::KeyCapChip(QString label, bool wide, bool accent, QWidget* parent)
    : QWidget(parent)
    , m_label(std::move(label))
    , m_wide(wide)
    , m_accent(accent) {
    setAccessibleName(m_label);
}

QSize KeyCapChip::sizeHint() const {
    const int text = fontMetrics().horizontalAdvance(m_label);
    // At least 30 px wide, or 64 px when wide, growing to the text plus 8 px on each side: a 70-px
    // label gives 86 px.
    return {std::max(m_wide ? 64 : 30, text + 16), 30};
}

void KeyCapChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Tokens::Surfaces surfaces = PanelStyle::surfaces();
    // The face leaves 2 px free at the bottom, where the lower edge, drawn 2 px lower, shows
    // through.
    const QRectF cap = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -2.5);
    // The key's lower edge, then its face.
    painter.setPen(Qt::NoPen);
    painter.setBrush(surfaces.line2);
    painter.drawRoundedRect(cap.translated(0, 2), 7, 7);
    painter.setBrush(m_accent ? Tokens::Palette::cardActive() : surfaces.card);
    painter.setPen(QPen(m_accent ? Tokens::Palette::accent() : surfaces.line2, 1));
    painter.drawRoundedRect(cap, 7, 7);
    painter.setPen(surfaces.tx0);
    painter.drawText(cap, Qt::AlignCenter, m_label);
}

} // namespace parlanote
