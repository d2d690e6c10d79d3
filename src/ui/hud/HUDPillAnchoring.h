#pragma once

#include <QPointF>
#include <optional>

namespace parlanote {

// The recording HUD's pill as the info island sees it: where it stands for the current dictation.
class HUDPillAnchoring {
public:
    virtual ~HUDPillAnchoring() = default;
    // The pill's bottom-left corner in the design's screen coordinates; none while hidden.
    virtual std::optional<QPointF> sessionOrigin() const = 0;
};

} // namespace parlanote
