#pragma once

#include "core/system/Pasteboard.h"

namespace parlanote {

// The clipboard through QClipboard; the application keeps owning it, so the text stays available for
// the paste and for the user afterwards.
class QtPasteboard final : public Pasteboard {
public:
    QCoro::Task<bool> setText(QString text, Options options) override;
};

} // namespace parlanote
