#pragma once

#include "ui/onboarding/Symbols.h"

#include <QPushButton>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

class QLabel;

namespace parlanote {

// A row of capsules: the current step long and violet, the earlier ones short and half violet, the later
// ones short and grey; a change of step eases over 0.2 s.
class OBStepDots : public QWidget {
    Q_OBJECT

public:
    static constexpr int animationMs = 200;

    OBStepDots(int step, int total, QWidget* parent = nullptr);
    void setStep(int step);
    int step() const { return m_step; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_step;
    int m_previous;
    int m_total;
    QVariantAnimation m_move;
};

// The step's pictogram on the permission gradient plate.
class OBPermIcon : public QWidget {
public:
    explicit OBPermIcon(Symbol symbol, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Symbol m_symbol;
};

// A status line: a green dot and the granted label, or an amber dot and the pending one.
class OBStatusRow : public QWidget {
public:
    OBStatusRow(QString grantedLabel, QString pendingLabel, QWidget* parent = nullptr);
    void setGranted(bool granted);
    bool isGranted() const { return m_granted; }
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override { return {200, 28}; }

private:
    QString m_grantedLabel;
    QString m_pendingLabel;
    bool m_granted = false;
};

// The call to action: white text on the gradient, rounded.
class OBCTAButton : public QPushButton {
public:
    explicit OBCTAButton(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The step's buttons: the call to action and, when given, a quieter second choice beside it.
class OBActions : public QWidget {
public:
    OBActions(const QString& primaryLabel, std::function<void()> primaryAction, const QString& secondaryLabel = {},
              std::function<void()> secondaryAction = {}, QWidget* parent = nullptr);
    QPushButton* primary() const { return m_primary; }
    QPushButton* secondary() const { return m_secondary; }
    void setPrimaryLabel(const QString& label);

private:
    QPushButton* m_primary;
    QPushButton* m_secondary = nullptr;
};

// One key of the shortcut; lit and pressed in while the user holds it.
class OBKeyCapView : public QWidget {
public:
    OBKeyCapView(QString label, bool wide, QWidget* parent = nullptr);
    void setDown(bool down);
    bool isDown() const { return m_down; }
    QString label() const { return m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    bool m_wide;
    bool m_down = false;
};

} // namespace parlanote
