/*
 * Builds a rounded chip that shows a label and a remove cross. enterEvent and leaveEvent record
 * whether the pointer is over the chip in m_hovering, then show or hide the cross and repaint. The
 * event filter on the cross looks at hover again when the cross loses focus. showCross keeps a
 * focused cross visible whatever the hover state. paintEvent draws the pill outline, with the
 * second line colour while hovered.
 */
#include "ui/panel/components/TagChip.h"

#include "ui/design/Tokens.h"
#include "ui/panel/PanelStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace parlanote {

TagChip::TagChip(const QString& label, std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent)
    , m_remove(new QToolButton(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 4, 4);
    row->setSpacing(2);
    row->addWidget(new QLabel(label, this));
    m_remove->setText(QStringLiteral("\u00d7"));
    m_remove->setAutoRaise(true);
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setAccessibleName(tr("Remove %1").arg(label));
    m_remove->setToolTip(tr("Remove"));
    m_remove->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0 4px; }"));
    m_remove->installEventFilter(this);
    // The removal callback is moved into the connection and runs with no arguments on each click
    // of the cross.
    connect(m_remove, &QToolButton::clicked, this, std::move(onRemove));
    row->addWidget(m_remove);
    // The cross keeps its place while hidden, so the chips do not jump.
    QSizePolicy keep = m_remove->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_remove->setSizePolicy(keep);
    showCross(false);
}

void TagChip::showCross(bool shown) {
    // When the pointer leaves, a cross that has focus stays shown; it hides only once the FocusOut
    // filter runs with the pointer away.
    m_remove->setVisible(shown || m_remove->hasFocus());
}

void TagChip::enterEvent(QEnterEvent*) {
    m_hovering = true;
    showCross(true);
    update();
}

void TagChip::leaveEvent(QEvent*) {
    m_hovering = false;
    showCross(false);
    update();
}

// A hidden cross cannot take the keyboard focus: it stays visible while it has it.
bool TagChip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_remove && event->type() == QEvent::FocusOut)
        showCross(m_hovering);
    return QWidget::eventFilter(watched, event);
}

void TagChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Tokens::Surfaces surfaces = PanelStyle::surfaces();
    painter.setPen(QPen(m_hovering ? surfaces.line2 : surfaces.line, 1));
    painter.setBrush(surfaces.card);
    // The half-pixel inset keeps the 1-pixel pen inside the widget. A radius of half the height
    // gives round ends: a 28-pixel chip becomes a 27-pixel-high rectangle with a radius of 13.5.
    const QRectF chip = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(chip, chip.height() / 2, chip.height() / 2);
}

} // namespace parlanote
