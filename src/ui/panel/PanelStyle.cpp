/*
 * Builds the panel's Qt style sheet from the current appearance. A file-level flag set by setLight
 * picks the light or dark surface tokens, and styleSheet formats them into rules keyed by the
 * "role" property that button, title and caption set. The sheet is a string built when it is asked
 * for, so a page picks up a setLight change only when apply is called on it again.
 */
#include "ui/panel/PanelStyle.h"

#include "ui/design/Tokens.h"

#include <QLabel>
#include <QPushButton>

namespace parlanote::PanelStyle {

namespace {
QString css(const QColor& color) {
    // Alpha is written as a fraction with three decimals, so 128 of 255 becomes 0.502.
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}
} // namespace

namespace {
// This flag is shared by the whole process and read by each styleSheet call.
bool lightAppearance = false;
} // namespace

void setLight(bool light) {
    lightAppearance = light;
}

bool isLight() {
    return lightAppearance;
}

Tokens::Surfaces surfaces() {
    return lightAppearance ? Tokens::lightSurfaces() : Tokens::darkSurfaces();
}

QString styleSheet() {
    const bool light = lightAppearance;
    const Tokens::Surfaces c = light ? Tokens::lightSurfaces() : Tokens::darkSurfaces();
    // The menu background is a literal colour rather than a token.
    const QString menu = light ? QStringLiteral("#ffffff") : QStringLiteral("#1b1d23");
    // One multi-argument arg call fills %1 to %11 in a single pass, so %10 and %11 are read as
    // two-digit markers. The order is: %1 to %3 the text tones, %4 card, %5 line2, %6 cardActive,
    // %7 field, %8 accent, %9 line, %10 rec, %11 menu.
    return QStringLiteral(R"(
        QWidget { color: %1; background: transparent; }
        QLabel[role="title"] { font-size: 15px; font-weight: 600; color: %1; }
        QLabel[role="caption"] { color: %3; }
        QPushButton { border: none; border-radius: 10px; padding: 7px 10px; color: %2; background: %4; }
        QPushButton:focus { outline: none; border: 1px solid %5; }
        QPushButton:hover { background: %5; }
        QPushButton[role="segment"] { background: transparent; border-radius: 8px; }
        QPushButton[role="segment"]:checked { background: %6; color: %1; }
        QPushButton[role="pill"] { text-align: left; background: %7; border: 1px solid %9; }
        QPushButton[role="card"] { text-align: left; padding: 12px; background: %4; border: 1px solid %9; }
        QPushButton[role="ghost"] { background: transparent; color: %3; }
        QPushButton[role="danger"] { color: %10; }
        QPushButton[role="tab"] { background: transparent; }
        QPushButton[role="tab"]:checked { background: %6; color: %1; }
        QLineEdit { background: %7; border: 1px solid %9; border-radius: 10px; padding: 7px 10px; color: %1; }
        QLineEdit:focus { border: 1px solid %8; }
        QCheckBox { color: %2; spacing: 8px; }
        QCheckBox::indicator { width: 14px; height: 14px; border: 1px solid %5; border-radius: 4px; background: %7; }
        QCheckBox::indicator:checked { background: %8; border-color: %8; }
        QWidget#modeSelector { background: %4; border-radius: 10px; }
        QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }
        QMenu { background: %11; border: 1px solid %9; padding: 4px; color: %1; }
        QMenu::item { padding: 6px 18px; border-radius: 6px; }
        QMenu::item:selected { background: %6; }
        QMenu::separator { height: 1px; background: %9; margin: 4px 8px; }
    )")
        .arg(css(c.tx0), css(c.tx1), css(c.tx2), css(c.card), css(c.line2), css(c.cardActive), css(c.field),
             css(Tokens::Palette::accent()), css(c.line), css(Tokens::Palette::rec()), menu);
}

void apply(QWidget* page) {
    // Replaces the page's sheet. Its child widgets inherit the rules.
    page->setStyleSheet(styleSheet());
}

QPushButton* button(const QString& text, const char* role, QWidget* parent) {
    auto* result = new QPushButton(text, parent);
    // The role is stored as a string property so that the [role="…"] selectors match it. It is set
    // at creation, before the widget is styled.
    result->setProperty("role", QString::fromLatin1(role));
    result->setCursor(Qt::PointingHandCursor);
    return result;
}

QLabel* title(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // This matches the sheet's title rule.
    label->setProperty("role", QStringLiteral("title"));
    return label;
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setProperty("role", QStringLiteral("caption"));
    // Captions wrap, so long text grows taller instead of wider.
    label->setWordWrap(true);
    return label;
}

} // namespace parlanote::PanelStyle
