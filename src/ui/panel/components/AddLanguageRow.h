#pragma once

#include <QAbstractButton>

namespace parlanote {

// A row of the languages page that adds its language: a plus and the name, lit while hovered.
class AddLanguageRow : public QAbstractButton {
    Q_OBJECT

public:
    explicit AddLanguageRow(const QString& name, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {300, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace parlanote
