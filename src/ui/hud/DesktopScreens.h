#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>

namespace parlanote::DesktopScreens {

// The real screens, in the design's coordinates (origin bottom left, y up), and the way back to Qt's.
QPointF pointerLocation();
// The visible frame of the screen containing the point, else the primary screen's, else empty.
QRectF visibleFrameAt(QPointF designPoint);
// Where a frame in the design's coordinates goes on Qt's screens.
QRect toScreen(const QRectF& designFrame);
QRectF fromScreen(const QRect& screenFrame);

} // namespace parlanote::DesktopScreens
