#pragma once

#include <QWidget>

namespace parlanote {

// One key of the shortcut, drawn as a key cap; wide for long names, accent for the key that triggers.
class KeyCapChip : public QWidget {
public:
    KeyCapChip(QString label, bool wide, bool accent, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    bool m_wide;
    bool m_accent;
};

} // namespace parlanote
