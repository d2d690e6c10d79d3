/*
 * Converts between Qt's screen coordinates and the design's, where the origin sits at the bottom
 * left of the primary screen and y points up. The primary screen's height is read afresh on each
 * call, so the mapping follows screen changes.
 */
#include "ui/hud/DesktopScreens.h"

#include "ui/hud/OverlayGeometry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace parlanote::DesktopScreens {

namespace {
// The design's y axis starts at the bottom of the primary screen.
double primaryHeight() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    // With no primary screen the height is 0.
    return primary ? primary->geometry().height() : 0;
}
} // namespace

QPointF pointerLocation() {
    return OverlayGeometry::toDesign(QPointF(QCursor::pos()), primaryHeight());
}

QRectF visibleFrameAt(QPointF designPoint) {
    // The design point is passed through toDesign to get the Qt point that screenAt expects.
    const QPoint point = OverlayGeometry::toDesign(designPoint, primaryHeight()).toPoint();
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // availableGeometry leaves out the desktop's panels, so frames fit beside them.
    return screen ? OverlayGeometry::toDesign(QRectF(screen->availableGeometry()), primaryHeight()) : QRectF();
}

QRectF fromScreen(const QRect& screenFrame) {
    return OverlayGeometry::toDesign(QRectF(screenFrame), primaryHeight());
}

QRect toScreen(const QRectF& designFrame) {
    return OverlayGeometry::toQt(designFrame, primaryHeight()).toRect();
}

} // namespace parlanote::DesktopScreens
