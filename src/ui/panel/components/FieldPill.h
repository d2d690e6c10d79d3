#pragma once

#include <QAbstractButton>

namespace parlanote {

// A labelled value with a chevron that opens (or closes) its drop-down; the translation pair's sides add
// a small language-code chip.
class FieldPill : public QAbstractButton {
    Q_OBJECT

public:
    FieldPill(QString label, QWidget* parent = nullptr);

    void setValue(const QString& value, const QString& codeChip = {});
    QString value() const { return m_value; }
    void setOpen(bool open);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QString m_value;
    QString m_code;
    bool m_open = false;
};

} // namespace parlanote
