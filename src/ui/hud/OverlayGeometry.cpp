/*
 * Pure placement functions in design coordinates. Each one picks a preferred side of the anchor,
 * flips to the other side when the first leaves the visible frame, and finally clamps into the
 * frame. The conversions flip y against the primary screen's height.
 */
#include "ui/hud/OverlayGeometry.h"

#include <algorithm>

namespace parlanote::OverlayGeometry {

namespace {
// Clamped to at most high, then to at least low (low wins when the frame is too small).
double clampBetween(double value, double low, double high) {
    return std::max(std::min(value, high), low);
}
// In the design's coordinates a rectangle's minimum y is QRectF::top() and its maximum y bottom().
double minY(const QRectF& r) {
    return r.top();
}
double maxY(const QRectF& r) {
    return r.bottom();
}
} // namespace

QPointF hudOrigin(HUDPlacement placement, QPointF p, const QRectF& s) {
    if (placement == HUDPlacement::bottomCenter) {
        // Bottom-centre ignores the pointer: the pill is centred on the frame and sits 12 above
        // its bottom.
        const double x = clampBetween(s.center().x() - pillWidth / 2, s.left(), s.right() - pillWidth);
        return {x, minY(s) + pillBottomMargin};
    }
    const double x = clampBetween(p.x() - pillWidth / 2, s.left(), s.right() - pillWidth);
    // First tried below the pointer, with the pill's top 12 under it. With the frame bottom at 0
    // and the pointer at y = 30, 30 − 54 = −24, so the pill goes to y = 42, above the pointer.
    double y = p.y() - pillHeight - pillPointerGap;
    if (y < minY(s))
        y = p.y() + pillPointerGap;
    y = clampBetween(y, minY(s), maxY(s) - pillHeight);
    return {x, y};
}

QRectF islandFrame(const QRectF& a, const QRectF& s) {
    const double x = clampBetween(a.center().x() - islandWidth / 2, s.left(), s.right() - islandWidth);
    // Tried above the pill first. With the pill's max y at 900 and the frame's at 940, 904 + 56 =
    // 960 overflows, so y = minY(a) − 60.
    double y = maxY(a) + islandPillGap;
    if (maxY(s) < y + islandHeight)
        y = minY(a) - islandPillGap - islandHeight;
    // The last clamp covers frames too short for either side.
    y = clampBetween(y, minY(s), maxY(s) - islandHeight);
    return {x, y, islandWidth, islandHeight};
}

QRectF liveWordsFrame(const QRectF& a, const QRectF& s, double w) {
    const double x = clampBetween(a.center().x() - w / 2, s.left(), s.right() - w);
    // Below the pill first, above it only when that would cross the frame's bottom.
    double y = minY(a) - liveWordsPillGap - liveWordsHeight;
    if (y < minY(s))
        y = maxY(a) + liveWordsPillGap;
    y = clampBetween(y, minY(s), maxY(s) - liveWordsHeight);
    return {x, y, w, liveWordsHeight};
}

QPointF toDesign(QPointF qtPoint, double primaryHeight) {
    return {qtPoint.x(), primaryHeight - qtPoint.y()};
}

QRectF toDesign(const QRectF& r, double primaryHeight) {
    // For a primary height of 1080, a Qt rectangle at y 100 and height 50 has design y 1080 − 150
    // = 930.
    return {r.x(), primaryHeight - (r.y() + r.height()), r.width(), r.height()};
}

QRectF toQt(const QRectF& r, double primaryHeight) {
    // The same formula as toDesign, because flipping y is its own inverse.
    return {r.x(), primaryHeight - r.y() - r.height(), r.width(), r.height()};
}

} // namespace parlanote::OverlayGeometry
