#pragma once

#include <QWidget>

namespace parlanote {

// A miniature of the saved-to-clipboard notice, beside the paste hints switch.
class PasteCuePreview : public QWidget {
    Q_OBJECT

public:
    explicit PasteCuePreview(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {132, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace parlanote
