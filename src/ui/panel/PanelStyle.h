#pragma once

#include "ui/design/Tokens.h"

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace parlanote::PanelStyle {

// The pages' look in one style sheet built from the design tokens; controls pick their part of it by
// their "role" property ("segment", "pill", "card", "ghost", "secondary", "danger", "tab").
QString styleSheet();
// The panel's appearance, for every page built from now on and the windows' backgrounds.
void setLight(bool light);
bool isLight();
// The surface colours of the current appearance.
Tokens::Surfaces surfaces();
void apply(QWidget* page);

QPushButton* button(const QString& text, const char* role, QWidget* parent = nullptr);
QLabel* title(const QString& text, QWidget* parent = nullptr);
QLabel* caption(const QString& text, QWidget* parent = nullptr);

} // namespace parlanote::PanelStyle
