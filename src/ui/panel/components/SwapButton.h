#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

namespace parlanote {

// The translation pair's swap button: two arrows that turn half a circle with each press.
class SwapButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit SwapButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {32, 32}; }
    // Degrees turned so far (180 more with each press).
    double rotation() const { return m_target; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation m_turn;
    double m_angle = 0;
    double m_target = 0;
};

} // namespace parlanote
