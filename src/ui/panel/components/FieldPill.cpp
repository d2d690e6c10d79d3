/*
 * Draws drop-down triggers as buttons. FieldPill writes a small label and its value on one line
 * inside a rounded field, with a chevron on the right. PairSidePill stacks the label above the
 * value and can add a code chip. Both paintEvents share paintFrame and paintChevron, and the
 * value's area comes from the virtual valueRect, so valueFits and elision follow whichever layout
 * is in use. setValue and setOpen only store state and repaint.
 */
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

void FieldPill::setValue(const QString& value) {
    m_value = value;
    // The text and the accessible name both read as the label, a colon and the value.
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

QFont FieldPill::smallFont() const {
    QFont small = font();
    // Scales to 85% of the base size: a 12-pt font gives a 10.2-pt label.
    small.setPointSizeF(font().pointSizeF() * 0.85);
    return small;
}

QRectF FieldPill::paintFrame(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(PanelStyle::surfaces().field);
    // The border uses the accent while open or focused, and line2 otherwise.
    painter.setPen(QPen(m_open || hasFocus() ? Tokens::Palette::accent() : PanelStyle::surfaces().line2, 1));
    painter.drawRoundedRect(pill, 10, 10);
    // Returns contentRect rather than the frame, so callers write inside the padding.
    return contentRect();
}

QRectF FieldPill::contentRect() const {
    // Leaves 12 px of padding on the left and 30 px on the right for the chevron: a 140-px pill
    // keeps 139 − 12 − 30 = 97 px.
    return QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5).adjusted(12, 0, -30, 0);
}

QRectF FieldPill::valueRect() const {
    QRectF value = contentRect();
    // The value starts 8 px after the label's width in the small font, so a longer label leaves
    // the value less room.
    value.setLeft(value.left() + QFontMetrics(smallFont()).horizontalAdvance(m_label) + 8);
    return value;
}

bool FieldPill::valueFits() const {
    // Measured in the normal font the value is painted in. False means paintEvent will cut the
    // value short with an ellipsis.
    return QFontMetrics(font()).horizontalAdvance(m_value) <= valueRect().width();
}

// Points up while the drop-down is open.
void FieldPill::paintChevron(QPainter& painter) {
    // The chevron is centred 16.5 px from the right edge, inside the 30-px margin that contentRect
    // leaves.
    const QPointF c(width() - 16.5, height() / 2.0);
    // d flips the vertical offsets. With d = 1 the ends are 2 px above the centre and the tip 2 px
    // below, so it points down; with d = −1 it points up.
    const double d = m_open ? -1 : 1;
    painter.setPen(QPen(PanelStyle::surfaces().tx2, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF{c + QPointF(-4, -2 * d), c + QPointF(0, 2 * d), c + QPointF(4, -2 * d)});
}

void FieldPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF content = paintFrame(painter);
    painter.setFont(smallFont());
    painter.setPen(PanelStyle::surfaces().tx2);
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, m_label);
    const QRectF text = valueRect();
    painter.setFont(font());
    painter.setPen(PanelStyle::surfaces().tx0);
    // The value is elided to the width valueRect leaves, so it never runs under the chevron.
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font()).elidedText(m_value, Qt::ElideRight, int(text.width())));
    paintChevron(painter);
}

PairSidePill::PairSidePill(QString microLabel, QWidget* parent)
    : FieldPill(std::move(microLabel), parent) {}

// The chip is stored before the base setValue, whose update repaints with both the chip and the
// value.
void PairSidePill::setValue(const QString& value, const QString& codeChip) {
    m_code = codeChip;
    FieldPill::setValue(value);
}

QSize PairSidePill::sizeHint() const {
    return {140, 46};
}

QRectF PairSidePill::linesRect() const {
    const QRectF content = contentRect();
    // Two lines tall (the small font's height plus the normal font's), centred vertically in the
    // content.
    const double lineHeight = QFontMetrics(smallFont()).height() + QFontMetrics(font()).height();
    return QRectF(content.left(), content.center().y() - lineHeight / 2, content.width(), lineHeight);
}

QRectF PairSidePill::chipRect() const {
    // With no code there is no chip, only an empty rect.
    if (m_code.isEmpty())
        return {};
    // The chip is the code's small-font width plus 10 px wide and 18 px tall. It is right-aligned
    // in the content and centred on the value line.
    const int codeWidth = QFontMetrics(smallFont()).horizontalAdvance(m_code) + 10;
    return QRectF(contentRect().right() - codeWidth, valueRect().center().y() - 9, codeWidth, 18);
}

QRectF PairSidePill::valueRect() const {
    const QRectF lines = linesRect();
    const int labelHeight = QFontMetrics(smallFont()).height();
    // The value line is the part of linesRect below the label's line.
    QRectF value(lines.left(), lines.top() + labelHeight, lines.width(), lines.height() - labelHeight);
    if (!m_code.isEmpty())
        value.setRight(contentRect().right() - (QFontMetrics(smallFont()).horizontalAdvance(m_code) + 10) - 6);
    return value;
}

void PairSidePill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The returned content rect is not used here; the label goes into linesRect instead.
    paintFrame(painter);
    painter.setFont(smallFont());
    painter.setPen(PanelStyle::surfaces().tx2);
    painter.drawText(linesRect(), Qt::AlignLeft | Qt::AlignTop, label());
    if (!m_code.isEmpty()) {
        const QRectF chip = chipRect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Tokens::Palette::chipOnBg());
        painter.drawRoundedRect(chip, 5, 5);
        painter.setPen(Tokens::Palette::cyan());
        painter.drawText(chip, Qt::AlignCenter, m_code);
    }
    const QRectF value = valueRect();
    painter.setFont(font());
    painter.setPen(PanelStyle::surfaces().tx0);
    painter.drawText(value, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font()).elidedText(m_value, Qt::ElideRight, int(value.width())));
    paintChevron(painter);
}

} // namespace parlanote
