#pragma once

#include <QAbstractButton>

namespace parlanote {

// A labelled value with a chevron that opens (or closes) its drop-down.
class FieldPill : public QAbstractButton {
    Q_OBJECT

public:
    FieldPill(QString label, QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const { return m_value; }
    QString label() const { return m_label; }
    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    QSize sizeHint() const override;
    // Whether the whole value shows, rather than cut short with an ellipsis.
    bool valueFits() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The rounded field, its border lit while open or focused; returns the room left for the content.
    QRectF paintFrame(QPainter& painter);
    // Inside the frame, left of the chevron.
    QRectF contentRect() const;
    // Where the value is written.
    virtual QRectF valueRect() const;
    void paintChevron(QPainter& painter);
    QFont smallFont() const;

    QString m_value;

private:
    QString m_label;
    bool m_open = false;
};

// One side of the translation pair: a small label over the language, its code in a chip.
class PairSidePill : public FieldPill {
    Q_OBJECT

public:
    PairSidePill(QString microLabel, QWidget* parent = nullptr);

    void setValue(const QString& value, const QString& codeChip);
    QString codeChip() const { return m_code; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    QRectF valueRect() const override;

private:
    // The label's line and the value's line, centred in the content.
    QRectF linesRect() const;
    QRectF chipRect() const;

    QString m_code;
};

} // namespace parlanote
