#pragma once

#include <QRectF>
#include <optional>

namespace parlanote {

// Where the companion panel's two windows go, in the design's coordinates (origin bottom left, y up;
// QRectF's "top" is the minimum y). V is the visible frame of the panel's screen.
namespace PanelGeometry {

inline constexpr double margin = 18;
inline constexpr double width = 360;
inline constexpr double detailGap = 12;

// The description anchors the panel below a top menu bar; Linux trays also sit at the bottom.
enum class Corner { topRight, bottomRight };

// Bottom right when the tray icon is known to lie in the lower half of its screen.
Corner cornerFor(const std::optional<QRectF>& trayIcon, const QRectF& screen);
// The overview's height: its content, capped by the visible height less the margin.
double overviewHeight(double contentHeight, const QRectF& visible);
QRectF overviewTarget(Corner corner, double contentHeight, const QRectF& visible);
// 12 to the left of the overview, as tall.
QRectF detailTarget(const QRectF& overviewTarget);
// Where the overview slides in from and out to: off to the right by its width.
QRectF slidOut(const QRectF& target);

} // namespace PanelGeometry

} // namespace parlanote
