#pragma once

#include "core/settings/SettingsEnums.h"

#include <QPointF>
#include <QRectF>

namespace parlanote {

// Where the overlays go, in the design's screen coordinates: origin at the bottom left, y growing
// upwards, rectangles given by their bottom-left corner (QRectF's "top" is the minimum y here).
namespace OverlayGeometry {

inline constexpr double pillWidth = 73;
inline constexpr double pillHeight = 42;
inline constexpr double pillPointerGap = 12; // between the pointer and the pill
inline constexpr double pillBottomMargin = 12;
inline constexpr double islandWidth = 360;
inline constexpr double islandHeight = 56;
inline constexpr double islandPillGap = 4;
inline constexpr double liveWordsWidth = 300; // at most: the strip hugs fewer words
inline constexpr double liveWordsHeight = 30;
inline constexpr double liveWordsPillGap = 4;

// The pill's bottom-left corner for the pointer P on the visible frame S.
QPointF hudOrigin(HUDPlacement placement, QPointF pointer, const QRectF& screen);
// The island's frame above (or, without room, below) the pill frame A on the visible frame S.
QRectF islandFrame(const QRectF& anchor, const QRectF& screen);
// The live words' frame, W wide, below (or, without room, above) the pill frame A on the visible frame
// S: the other side from the island where there is room.
QRectF liveWordsFrame(const QRectF& anchor, const QRectF& screen, double width = liveWordsWidth);

// Conversion at the edge to Qt's global coordinates (origin at the top left of the primary screen,
// y growing downwards); primaryHeight is the primary screen's height.
QPointF toDesign(QPointF qtPoint, double primaryHeight);
QRectF toDesign(const QRectF& qtRect, double primaryHeight);
QRectF toQt(const QRectF& designRect, double primaryHeight);

} // namespace OverlayGeometry

} // namespace parlanote
