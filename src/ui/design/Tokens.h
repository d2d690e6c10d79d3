#pragma once

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QRectF>

namespace parlanote::Tokens {

// A design colour: sRGB hex ("#7c5cff") and an opacity.
QColor color(const char* hex, double opacity = 1.0);

// The dark palette with its violet accent.
namespace Palette {
QColor bgGradTop();
QColor bgGradBottom();
QColor card();
QColor cardActive();
QColor line();
QColor line2();
QColor tx0();
QColor tx1();
QColor tx2();
QColor tx3();
QColor onAccent();
QColor barTrack();
QColor accent();
QColor accent2();
QColor accentDeep();
QColor cyan();
QColor violet();
QColor green();
QColor greenDeep();
QColor rec();
QColor amber();
QColor tagBg();
QColor tagBd();
QColor chipOnBg();
QColor segTrack();
QColor field();
QColor heroBgTop();
QColor heroBgBot();
} // namespace Palette

// The colours of the panel's surfaces and texts in one appearance; the accents are the palette's own.
struct Surfaces {
    QColor bgGradTop, bgGradBottom, card, cardActive, line, line2, tx0, tx1, tx2, tx3, field;
};
Surfaces darkSurfaces(); // the palette's
Surfaces lightSurfaces();

// The floating overlays' surface.
namespace HUD {
QColor fill();
QColor border();
} // namespace HUD

// Point sizes as designed; the shipped faces are registered at launch.
namespace Typography {
QFont sans(); // the desktop's own interface font
QFont display();
QFont mono();
QFont heroNumber();
QFont displayHero();
} // namespace Typography

// Linear gradients over a rectangle, from palette colours.
namespace Gradient {
QLinearGradient cta(const QRectF& rect);       // top to bottom
QLinearGradient permIcon(const QRectF& rect);  // top-leading to bottom-trailing
QLinearGradient doneMark(const QRectF& rect);  // top-leading to bottom-trailing
QLinearGradient heroPlate(const QRectF& rect); // top to bottom
QLinearGradient fillBar(const QRectF& rect);   // leading to trailing
QLinearGradient fillBarRec(const QRectF& rect);
} // namespace Gradient

} // namespace parlanote::Tokens
