#pragma once

#include <QLayout>
#include <QList>

namespace parlanote {

// A wrapping layout: items left to right at their ideal size, a new row when the next would pass the
// available width (10000 when nobody says), rows as tall as their tallest item.
class FlowLayout : public QLayout {
public:
    static constexpr int unboundedWidth = 10000;

    FlowLayout(int hSpacing, int vSpacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

    // The size the items take at a width, placing them when asked.
    QSize arrange(int availableWidth, const QPoint& origin, bool place) const;

private:
    QList<QLayoutItem*> m_items;
    int m_hSpacing;
    int m_vSpacing;
};

} // namespace parlanote
