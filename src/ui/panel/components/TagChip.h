#pragma once

#include <QWidget>
#include <functional>

class QToolButton;

namespace parlanote {

// A chip with its text; the remove cross shows while the pointer is over the chip, or the keyboard is on
// its cross.
class TagChip : public QWidget {
    Q_OBJECT

public:
    TagChip(const QString& label, std::function<void()> onRemove, QWidget* parent = nullptr);
    QToolButton* removeButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCross(bool shown);

    QToolButton* m_remove;
    bool m_hovering = false;
};

} // namespace parlanote
