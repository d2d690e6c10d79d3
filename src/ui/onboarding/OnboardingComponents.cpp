/*
 * Paints the onboarding widgets by hand with QPainter, taking colours from the design tokens and
 * the panel's surfaces. The step dots animate only their widths: setStep remembers the old step
 * and runs a 0-to-1 animation whose every value triggers a repaint that blends old and new widths.
 * The status row and the key cap each hold one flag that switches their label or look and repaints
 * on change. The actions row pairs an OBCTAButton with an optional panel-style second button, each
 * running its callback when clicked.
 */
#include "ui/onboarding/OnboardingComponents.h"

#include "ui/design/Tokens.h"
#include "ui/panel/PanelStyle.h"

#include <QHBoxLayout>
#include <QPainter>

namespace parlanote {

OBStepDots::OBStepDots(int step, int total, QWidget* parent)
    : QWidget(parent)
    , m_step(step)
    , m_previous(step)
    , m_total(total) {
    // The animation yields a 0-to-1 progress that slows toward its end; each value change
    // schedules a repaint, and paintEvent reads the current value itself.
    m_move.setDuration(animationMs);
    m_move.setStartValue(0.0);
    m_move.setEndValue(1.0);
    m_move.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_move, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // The accessible name counts from one, so step 0 of 4 reads "Step 1 of 4".
    setAccessibleName(tr("Step %1 of %2").arg(step + 1).arg(total));
}

void OBStepDots::setStep(int step) {
    // The old step is kept so that the next paints can blend from its widths.
    m_previous = m_step;
    m_step = step;
    setAccessibleName(tr("Step %1 of %2").arg(step + 1).arg(m_total));
    m_move.start();
}

QSize OBStepDots::sizeHint() const {
    // One 22-wide current capsule, plus a 6-wide capsule and a 6-pixel gap for each other step:
    // for 4 steps, 22 + 3 × 12 = 58 by 6.
    return {22 + (m_total - 1) * (6 + 6), 6};
}

void OBStepDots::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // When the animation is not running, the blend counts as complete; since m_previous equals
    // m_step at construction, a widget never animated draws just the current step.
    const double progress = m_move.state() == QAbstractAnimation::Running ? m_move.currentValue().toDouble() : 1.0;
    double x = 0;
    for (int i = 0; i < m_total; ++i) {
        const auto width = [&](int current) { return i == current ? 22.0 : 6.0; };
        // Each capsule blends its width under the previous step toward its width under the current
        // one: going from step 1 to 2 at progress 0.5, capsule 1 shrinks to 14 and capsule 2 grows
        // to 14.
        const double w = width(m_previous) + (width(m_step) - width(m_previous)) * progress;
        // Colours switch at once to the new step; only the widths animate.
        QColor color = i < m_step    ? Tokens::Palette::violet()
                       : i == m_step ? Tokens::Palette::violet()
                                     : PanelStyle::surfaces().line2;
        if (i < m_step)
            color.setAlphaF(0.5);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(x, 0, w, 6), 3, 3);
        // One capsule shrinks by what the other grows, so the row stays 22 + (total − 1) × 12 long
        // throughout the blend.
        x += w + 6;
    }
}

OBPermIcon::OBPermIcon(Symbol symbol, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol) {
    // A fixed size, so layouts cannot stretch the plate.
    setFixedSize(48, 48);
}

void OBPermIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the antialiased edges inside the widget's rectangle.
    const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Tokens::Gradient::permIcon(plate));
    painter.drawRoundedRect(plate, 12, 12);
    // The symbol sits 12 pixels inside the plate on each side, about 23 by 23 in the middle.
    paintSymbol(painter, m_symbol, plate.adjusted(12, 12, -12, -12), Qt::white);
}

OBStatusRow::OBStatusRow(QString grantedLabel, QString pendingLabel, QWidget* parent)
    : QWidget(parent)
    , m_grantedLabel(std::move(grantedLabel))
    , m_pendingLabel(std::move(pendingLabel)) {
    // The accessible name follows the shown label, so it is set here and again on each change.
    setAccessibleName(text());
}

void OBStatusRow::setGranted(bool granted) {
    m_granted = granted;
    setAccessibleName(text());
    update();
}

QString OBStatusRow::text() const {
    return m_granted ? m_grantedLabel : m_pendingLabel;
}

void OBStatusRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF row = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(PanelStyle::surfaces().line, 1));
    painter.setBrush(PanelStyle::surfaces().card);
    painter.drawRoundedRect(row, 8, 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_granted ? Tokens::Palette::green() : Tokens::Palette::amber());
    // The dot has a 4-pixel radius and is centred 14 pixels in; the text starts at 26, clear of
    // it.
    painter.drawEllipse(QPointF(row.left() + 14, row.center().y()), 4, 4);
    painter.setPen(PanelStyle::surfaces().tx1);
    painter.drawText(row.adjusted(26, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

OBCTAButton::OBCTAButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {
    setCursor(Qt::PointingHandCursor);
    // Both are turned off so that the button never becomes a dialog's default for the Return key.
    setDefault(false);
    setAutoDefault(false);
}

QSize OBCTAButton::sizeHint() const {
    // The text's width plus 18 pixels each side, and 38 high, the same as the second button's
    // minimum height in OBActions.
    return {fontMetrics().horizontalAdvance(text()) + 36, 38};
}

void OBCTAButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF button = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor ring = PanelStyle::surfaces().tx0;
    ring.setAlphaF(0.7);
    // The focus ring is drawn only while the button has focus; the opacity set next dims the fill
    // and the text alike, to 0.92 on hover and 0.5 when disabled.
    painter.setPen(hasFocus() ? QPen(ring, 1.5) : Qt::NoPen);
    painter.setBrush(Tokens::Gradient::cta(button));
    painter.setOpacity(isEnabled() ? (underMouse() ? 0.92 : 1.0) : 0.5);
    painter.drawRoundedRect(button, 10, 10);
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    painter.setFont(bold);
    painter.setPen(Tokens::Palette::onAccent());
    painter.drawText(button, Qt::AlignCenter, text());
}

OBActions::OBActions(const QString& primaryLabel, std::function<void()> primaryAction, const QString& secondaryLabel,
                     std::function<void()> secondaryAction, QWidget* parent)
    : QWidget(parent)
    , m_primary(new OBCTAButton(primaryLabel, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // An empty secondary label means no second button, and secondary() stays null.
    if (!secondaryLabel.isEmpty()) {
        m_secondary = PanelStyle::button(secondaryLabel, "secondary", this);
        m_secondary->setMinimumHeight(38);
        // Each callback is moved into its slot and checked when clicked, so an empty function is
        // allowed.
        connect(m_secondary, &QPushButton::clicked, this, [action = std::move(secondaryAction)] {
            if (action)
                action();
        });
        row->addWidget(m_secondary, 1);
    }
    connect(m_primary, &QPushButton::clicked, this, [action = std::move(primaryAction)] {
        if (action)
            action();
    });
    // Stretch factors of 2 and 1 give the call to action the larger share of the row; added last,
    // it sits on the right.
    row->addWidget(m_primary, 2);
}

void OBActions::setPrimaryLabel(const QString& label) {
    m_primary->setText(label);
}

OBKeyCapView::OBKeyCapView(QString label, bool wide, QWidget* parent)
    : QWidget(parent)
    , m_label(std::move(label))
    , m_wide(wide) {
    setAccessibleName(m_label);
}

void OBKeyCapView::setDown(bool down) {
    m_down = down;
    update();
}

QSize OBKeyCapView::sizeHint() const {
    // At least 44 wide, or 120 for a wide key, and wider when the label plus 12 pixels each side
    // needs more: a label 100 wide on a normal key gives 124.
    const int text = fontMetrics().horizontalAdvance(m_label) + 24;
    return {std::max(m_wide ? 120 : 44, text), 44};
}

void OBKeyCapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pressed, the cap drops by 2 pixels; the 3.5 bottom inset leaves room for the 3-pixel lower
    // edge beneath it.
    const double press = m_down ? 2 : 0;
    const QRectF cap = QRectF(rect()).adjusted(0.5, 0.5 + press, -0.5, -3.5 + press);
    // The cap's lower edge, hidden while it is pressed in.
    if (!m_down) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(PanelStyle::surfaces().line2);
        // The edge is the cap's shape moved 3 pixels down and painted first, so the cap covers all
        // of it but its lower 3 pixels.
        painter.drawRoundedRect(cap.translated(0, 3), 8, 8);
    }
    // While held, the cap takes the accent border, deep accent fill and on-accent text; otherwise
    // it is a card with a line2 border.
    painter.setPen(QPen(m_down ? Tokens::Palette::accent() : PanelStyle::surfaces().line2, 1));
    painter.setBrush(m_down ? Tokens::Palette::accentDeep() : PanelStyle::surfaces().card);
    painter.drawRoundedRect(cap, 8, 8);
    painter.setPen(m_down ? Tokens::Palette::onAccent() : PanelStyle::surfaces().tx0);
    painter.drawText(cap, Qt::AlignCenter, m_label);
}

} // namespace parlanote
