/*
 * Builds a push button that swaps between its title and an in-flight label; setInFlight also
 * disables it so the action cannot be pressed again while it runs.
 */
#include "ui/panel/components/SecondaryButton.h"

namespace parlanote {

SecondaryButton::SecondaryButton(QString title, QString inFlightLabel, const char* role, QWidget* parent)
    : QPushButton(title, parent)
    , m_title(std::move(title))
    , m_inFlightLabel(std::move(inFlightLabel)) {
    // The role, "secondary" by default, is what the shared style sheet matches to pick the look.
    setProperty("role", QString::fromLatin1(role));
    setCursor(Qt::PointingHandCursor);
}

void SecondaryButton::setInFlight(bool inFlight) {
    m_inFlight = inFlight;
    setText(inFlight ? m_inFlightLabel : m_title);
    setEnabled(!inFlight);
}

} // namespace parlanote
