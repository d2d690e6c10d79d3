/*
 * A Qt layout that wraps items into rows. arrange() is the one routine behind measuring (sizeHint,
 * heightForWidth) and placing (setGeometry), so measured and placed rows agree. The layout holds
 * its items in m_items and deletes them when destroyed.
 */
#include "ui/panel/FlowLayout.h"

#include <QWidget>

namespace parlanote {

FlowLayout::FlowLayout(int hSpacing, int vSpacing, QWidget* parent)
    : QLayout(parent)
    , m_hSpacing(hSpacing)
    , m_vSpacing(vSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const {
    // Items 100 wide with spacing 8 at width 250 are placed at x 0 and 108. A third at x 216 would
    // end at 316, so it wraps to a new row.
    return arrange(width, {}, false).height();
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect.width(), rect.topLeft(), true);
}

QSize FlowLayout::sizeHint() const {
    return arrange(unboundedWidth, {}, false);
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    // The minimum is the largest single item, since each item may sit on a row of its own.
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

QSize FlowLayout::arrange(int availableWidth, const QPoint& origin, bool place) const {
    // A width of zero or less counts as unbounded.
    const int width = availableWidth > 0 ? availableWidth : unboundedWidth;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    int widest = 0;
    for (QLayoutItem* item : m_items) {
        const QSize ideal = item->sizeHint();
        // Requiring x > 0 means the first item of a row is always placed, even when it is wider
        // than the row.
        if (x > 0 && x + ideal.width() > width) {
            y += rowHeight + m_vSpacing;
            x = 0;
            rowHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(origin + QPoint(x, y), ideal));
        x += ideal.width();
        // The width is taken before the trailing spacing is added.
        widest = std::max(widest, x);
        x += m_hSpacing;
        rowHeight = std::max(rowHeight, ideal.height());
    }
    // With no items the height is 0.
    return {widest, m_items.isEmpty() ? 0 : y + rowHeight};
}

} // namespace parlanote
