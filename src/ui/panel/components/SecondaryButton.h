#pragma once

#include <QPushButton>

namespace parlanote {

// A bordered button that, while its action runs, shows what it is doing and takes no more presses.
class SecondaryButton : public QPushButton {
public:
    SecondaryButton(QString title, QString inFlightLabel, const char* role = "secondary", QWidget* parent = nullptr);

    void setInFlight(bool inFlight);
    bool isInFlight() const { return m_inFlight; }

private:
    QString m_title;
    QString m_inFlightLabel;
    bool m_inFlight = false;
};

} // namespace parlanote
