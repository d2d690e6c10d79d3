/*
 * Computes the panel windows' rectangles in y-up design coordinates from the tray position and the
 * visible frame.
 */
#include "ui/panel/PanelGeometry.h"

#include <algorithm>

namespace parlanote::PanelGeometry {

Corner cornerFor(const std::optional<QRectF>& trayIcon, const QRectF& screen) {
    // In y-up coordinates a smaller y lies lower. An absent or invalid tray rectangle gives
    // topRight.
    if (trayIcon && trayIcon->isValid() && trayIcon->center().y() < screen.center().y())
        return Corner::bottomRight;
    return Corner::topRight;
}

double overviewHeight(double contentHeight, const QRectF& v) {
    // A visible height of 900 leaves 882. A content height of 0 falls back to 900 and is capped to
    // 882.
    const double available = v.height() - margin;
    if (available <= 0)
        return 0;
    return std::min(contentHeight > 0 ? contentHeight : v.height(), available);
}

QRectF overviewTarget(Corner corner, double contentHeight, const QRectF& v) {
    const double h = overviewHeight(contentHeight, v);
    const double x = v.right() - margin - width;
    // In the design's coordinates v.bottom() is the top edge of the visible frame.
    const double y = corner == Corner::topRight ? v.bottom() - margin - h : v.top() + margin;
    // topRight with v.bottom() 1000 and h 400 gives y 582.
    return {x, y, width, h};
}

QRectF detailTarget(const QRectF& overview) {
    // The detail's left edge is the overview's left minus 12 minus 360.
    return {overview.left() - detailGap - width, overview.top(), width, overview.height()};
}

QRectF slidOut(const QRectF& target) {
    return target.translated(width, 0);
}

} // namespace parlanote::PanelGeometry
