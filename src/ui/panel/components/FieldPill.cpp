#include "ui/panel/components/FieldPill.h"

#include "ui/design/Tokens.h"
#include "ui/panel/PanelStyle.h"

#include <QPainter>

namespace parlanote {

FieldPill::FieldPill(QString label, QWidget* parent)
    : QAbstractButton(parent)
    , m_label(std::move(label)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void FieldPill::setValue(const QString& value, const QString& codeChip) {
    m_value = value;
    m_code = codeChip;
    setText(m_label + QStringLiteral(": ") + value);
    setAccessibleName(m_label + QStringLiteral(": ") + value);
    update();
}

void FieldPill::setOpen(bool open) {
    m_open = open;
    update();
}

QSize FieldPill::sizeHint() const {
    return {140, 38};
}

void FieldPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Tokens::Surfaces surfaces = PanelStyle::isLight() ? Tokens::lightSurfaces() : Tokens::darkSurfaces();
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(surfaces.field);
    painter.setPen(QPen(m_open || hasFocus() ? Tokens::Palette::accent() : surfaces.line2, 1));
    painter.drawRoundedRect(pill, 10, 10);

    QRectF text = pill.adjusted(12, 0, -30, 0);
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.85);
    painter.setFont(small);
    painter.setPen(surfaces.tx2);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, m_label);
    text.setLeft(text.left() + QFontMetrics(small).horizontalAdvance(m_label) + 8);
    painter.setFont(font());
    if (!m_code.isEmpty()) {
        const int codeWidth = QFontMetrics(small).horizontalAdvance(m_code) + 10;
        const QRectF chip(pill.right() - 30 - codeWidth, pill.center().y() - 9, codeWidth, 18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Tokens::Palette::chipOnBg());
        painter.drawRoundedRect(chip, 5, 5);
        painter.setFont(small);
        painter.setPen(Tokens::Palette::cyan());
        painter.drawText(chip, Qt::AlignCenter, m_code);
        painter.setFont(font());
        text.setRight(chip.left() - 6);
    }
    painter.setPen(surfaces.tx0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font()).elidedText(m_value, Qt::ElideRight, int(text.width())));
    // The chevron, pointing up while open.
    const QPointF c(pill.right() - 16, pill.center().y());
    const double d = m_open ? -1 : 1;
    painter.setPen(QPen(surfaces.tx2, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF{c + QPointF(-4, -2 * d), c + QPointF(0, 2 * d), c + QPointF(4, -2 * d)});
}

} // namespace parlanote
