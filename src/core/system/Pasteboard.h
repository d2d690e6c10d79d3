#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

namespace parlanote {

// The general clipboard.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;
    // Clears it and puts the text on it as plain text; false when that failed. Whatever it waits for, it
    // does not hold the caller's thread meanwhile.
    virtual QCoro::Task<bool> setText(QString text) = 0;
};

} // namespace parlanote
