#pragma once

#include "core/paste/PasteResult.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace parlanote {

// Puts text into the focused text field of another application. Main thread.
class TextPasting {
public:
    virtual ~TextPasting() = default;
    // Throws PasteError when the text could not be placed.
    virtual QCoro::Task<PasteResult> paste(QString text) = 0;
    // The keys that paste by hand in the window of the last paste, for the notice: "Ctrl+V".
    virtual QString manualPasteKeys() const { return QStringLiteral("Ctrl+V"); }
};

} // namespace parlanote
