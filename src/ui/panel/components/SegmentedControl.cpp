/*
 * Builds a row of checkable segment buttons in an exclusive button group and paints a track with a
 * highlight behind the selected one. A click goes through setCurrentIndex and then emits chosen;
 * calling setCurrentIndex directly emits nothing. The highlight is a rectangle in the widget's
 * coordinates, taken from the chosen button's geometry. It is either set at once or slid by
 * m_move, whose values are copied into m_highlight at each step.
 */
#include "ui/panel/components/SegmentedControl.h"

#include "ui/design/Tokens.h"
#include "ui/panel/PanelStyle.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace parlanote {

SegmentedControl::SegmentedControl(const QStringList& labels, QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(2);
    for (int i = 0; i < labels.size(); ++i) {
        QPushButton* button = PanelStyle::button(labels[i], "segment", this);
        button->setCheckable(true);
        // The transparent button background lets the painted highlight underneath show.
        button->setStyleSheet(QStringLiteral("background: transparent;"));
        // Button ids are their list indices, so idClicked delivers the index directly.
        m_group->addButton(button, i);
        row->addWidget(button);
        m_buttons << button;
    }
    connect(m_group, &QButtonGroup::idClicked, this, [this](int index) {
        setCurrentIndex(index);
        emit chosen(index);
    });
    m_move.setDuration(highlightMs);
    m_move.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_move, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_highlight = value.toRectF();
        update();
    });
}

QAbstractButton* SegmentedControl::button(int index) const {
    // value returns null for an index out of range instead of failing.
    return m_buttons.value(index);
}

QRectF SegmentedControl::segmentRect(int index) const {
    const QAbstractButton* button = m_buttons.value(index);
    return button ? QRectF(button->geometry()) : QRectF();
}

void SegmentedControl::setCurrentIndex(int index) {
    if (index == m_current)
        return;
    // With no earlier selection, or no highlight yet because layout has not given the buttons
    // geometry, the highlight jumps instead of sliding.
    const bool first = m_current < 0 || m_highlight.isEmpty();
    m_current = index;
    if (QAbstractButton* button = m_buttons.value(index))
        button->setChecked(true);
    // A hidden control also jumps, since there is nothing to watch slide.
    if (first || !isVisible()) {
        m_highlight = segmentRect(index);
        update();
        return;
    }
    // Stopping first lets a click in mid-slide start from wherever the highlight is now.
    m_move.stop();
    m_move.setStartValue(m_highlight);
    m_move.setEndValue(segmentRect(index));
    m_move.start();
}

void SegmentedControl::resizeEvent(QResizeEvent*) {
    m_move.stop();
    // Geometry changed, so any slide is dropped and the highlight snaps to the current segment.
    // With no selection, segmentRect gives an empty rect.
    m_highlight = segmentRect(m_current);
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Tokens::Surfaces surfaces = PanelStyle::surfaces();
    painter.setPen(Qt::NoPen);
    painter.setBrush(surfaces.card);
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
    // An empty highlight (nothing selected or not laid out yet) leaves only the track.
    if (!m_highlight.isEmpty()) {
        painter.setBrush(surfaces.cardActive);
        painter.setPen(QPen(Tokens::Palette::accent(), 1));
        painter.drawRoundedRect(m_highlight.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
}

} // namespace parlanote
