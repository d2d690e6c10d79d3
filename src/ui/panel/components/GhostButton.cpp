/*
 * Sets up a flat push button whose look the shared sheet picks by its "ghost" role.
 */
#include "ui/panel/components/GhostButton.h"

namespace parlanote {

GhostButton::GhostButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent) {
    setProperty("role", QStringLiteral("ghost"));
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
}

} // namespace parlanote
