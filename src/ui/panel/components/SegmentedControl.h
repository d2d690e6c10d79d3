#pragma once

#include <QVariantAnimation>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

namespace parlanote {

// A row of exclusive choices on a track, the selected one under a highlight that moves to the new
// choice with a 0.15 s ease-in-out.
class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    static constexpr int highlightMs = 150;

    explicit SegmentedControl(const QStringList& labels, QWidget* parent = nullptr);

    void setCurrentIndex(int index);
    int currentIndex() const { return m_current; }
    QAbstractButton* button(int index) const;

signals:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF segmentRect(int index) const;

    QButtonGroup* m_group;
    QList<QAbstractButton*> m_buttons;
    int m_current = -1;
    QRectF m_highlight;
    QVariantAnimation m_move;
};

} // namespace parlanote
