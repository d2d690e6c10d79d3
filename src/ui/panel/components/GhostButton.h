#pragma once

#include <QPushButton>

namespace parlanote {

// A borderless button: quiet actions such as the settings cog or "Keep account".
class GhostButton : public QPushButton {
public:
    explicit GhostButton(const QString& title, QWidget* parent = nullptr);
};

} // namespace parlanote
