#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

namespace parlanote {

// The general clipboard.
class Pasteboard {
public:
    struct Options {
        // Also the primary selection, which some terminals paste (Shift+Insert in xterm).
        bool primarySelection = false;
        // Marked as a secret, so that clipboard managers leave it out of their history.
        bool hiddenFromHistory = false;
    };

    virtual ~Pasteboard() = default;
    // Clears it and puts the text on it as plain text; false when that failed. Whatever it waits for, it
    // does not hold the caller's thread meanwhile.
    virtual QCoro::Task<bool> setText(QString text, Options options) = 0;
};

} // namespace parlanote
