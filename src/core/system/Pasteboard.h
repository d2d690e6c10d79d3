#pragma once

#include <QString>

namespace parlanote {

// The general clipboard.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;
    // Clears it and puts the text on it as plain text; false when that failed.
    virtual bool setText(const QString& text) = 0;
    virtual QString text() = 0;
};

} // namespace parlanote
