/*
 * Design tokens, each built fresh on every call. Colours come from "#rrggbb" strings with an
 * opacity. The dark palette is one function per colour. Dark and light Surfaces sets share the
 * palette's accents, and the overlays have a fill and border of their own. Fonts come from family,
 * weight and point size, and linear gradients span a given rectangle between palette colours.
 */
#include "ui/design/Tokens.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace parlanote::Tokens {

QColor color(const char* hex, double opacity) {
    // Skips the first character, so the leading '#' is required. "#7c5cff" gives 0x7c5cff, whose
    // red byte is 0x7c, and 124/255 ≈ 0.486 is the red channel. Text that does not parse as hex
    // gives 0, which is black.
    const uint rgb = QByteArray(hex + 1).toUInt(nullptr, 16);
    return QColor::fromRgbF(float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f,
                            float(rgb & 0xff) / 255.0f, float(opacity));
}

namespace Palette {
QColor bgGradTop() {
    return color("#15171c");
}
QColor bgGradBottom() {
    return color("#101116");
}
QColor card() {
    // Opacity below 1 makes this a translucent white laid over whatever is beneath.
    return color("#ffffff", 0.06);
}
QColor cardActive() {
    return color("#7c5cff", 0.14);
}
QColor line() {
    return color("#ffffff", 0.07);
}
QColor line2() {
    return color("#ffffff", 0.14);
}
QColor tx0() {
    return color("#f3f4f7");
}
QColor tx1() {
    return color("#c8cad2");
}
QColor tx2() {
    return color("#8e909a");
}
QColor tx3() {
    return color("#5e616b");
}
QColor onAccent() {
    return color("#ffffff");
}
QColor barTrack() {
    return color("#ffffff", 0.06);
}
QColor accent() {
    return color("#7c5cff");
}
QColor accent2() {
    return color("#5b8cff");
}
QColor accentDeep() {
    return color("#6c4dff");
}
QColor cyan() {
    return color("#3ddcff");
}
QColor violet() {
    return color("#b388ff");
}
QColor green() {
    return color("#4ade80");
}
QColor greenDeep() {
    return color("#22c55e");
}
QColor rec() {
    return color("#ff5470");
}
QColor amber() {
    return color("#ff9f43");
}
QColor tagBg() {
    return color("#ffffff", 0.05);
}
QColor tagBd() {
    return color("#ffffff", 0.1);
}
QColor chipOnBg() {
    return color("#3ddcff", 0.12);
}
QColor segTrack() {
    return color("#000000", 0.25);
}
QColor field() {
    return color("#000000", 0.25);
}
QColor heroBgTop() {
    return color("#1a1d27");
}
QColor heroBgBot() {
    return color("#121419");
}
} // namespace Palette

Surfaces darkSurfaces() {
    using namespace Palette;
    // Aggregate initialisation follows the Surfaces field order, from bgGradTop to field.
    // Reordering the struct's fields would silently swap colours here.
    return {bgGradTop(), bgGradBottom(), card(), cardActive(), line(), line2(), tx0(), tx1(), tx2(), tx3(), field()};
}

Surfaces lightSurfaces() {
    // The same field order applies. The first two are the background gradient and the last is the
    // field. cardActive matches the dark palette's.
    return {color("#fbfbfa"),       color("#f1f1f3"),       color("#000000", 0.04), color("#7c5cff", 0.14),
            color("#000000", 0.08), color("#000000", 0.16), color("#16171b"),       color("#34363e"),
            color("#686b75"),       color("#9a9ca5"),       color("#ffffff", 0.9)};
}

namespace HUD {
QColor fill() {
    return color("#14161c", 0.92);
}
QColor border() {
    return color("#ffffff", 0.1);
}
} // namespace HUD

namespace Typography {

namespace {
// If the family is not in the font database, Qt's font matching substitutes another face.
QFont shipped(const QString& family, int weight, double points) {
    QFont font(family);
    font.setWeight(QFont::Weight(weight));
    font.setPointSizeF(points);
    return font;
}
} // namespace

QFont sans() {
    // The application's default font, so its size is the desktop's and not set here.
    return QGuiApplication::font();
}
QFont display() {
    return shipped(QStringLiteral("Bricolage Grotesque"), QFont::DemiBold, 17);
}
QFont mono() {
    return shipped(QStringLiteral("Spline Sans Mono"), QFont::Normal, 13);
}
QFont heroNumber() {
    return shipped(QStringLiteral("Bricolage Grotesque"), QFont::Bold, 36);
}
QFont displayHero() {
    return shipped(QStringLiteral("Bricolage Grotesque"), QFont::DemiBold, 22);
}

} // namespace Typography

namespace Gradient {

namespace {
// Stops sit at 0 and 1 between two points in the painter's coordinates. The gradient is tied to
// the rectangle it was made for and must be rebuilt when that rectangle moves.
QLinearGradient between(QPointF from, QPointF to, const QColor& start, const QColor& end) {
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    return gradient;
}
} // namespace

QLinearGradient cta(const QRectF& r) {
    // Top-left to bottom-left gives a purely vertical blend.
    return between(r.topLeft(), r.bottomLeft(), Palette::accent(), Palette::accentDeep());
}
QLinearGradient permIcon(const QRectF& r) {
    return between(r.topLeft(), r.bottomRight(), Palette::accent(), Palette::accent2());
}
QLinearGradient doneMark(const QRectF& r) {
    return between(r.topLeft(), r.bottomRight(), Palette::green(), Palette::greenDeep());
}
QLinearGradient heroPlate(const QRectF& r) {
    return between(r.topLeft(), r.bottomLeft(), Palette::heroBgTop(), Palette::heroBgBot());
}
QLinearGradient fillBar(const QRectF& r) {
    // Along the top edge, so the colour changes only with x.
    return between(r.topLeft(), r.topRight(), Palette::accent(), Palette::cyan());
}
QLinearGradient fillBarRec(const QRectF& r) {
    return between(r.topLeft(), r.topRight(), Palette::rec(), Palette::amber());
}

} // namespace Gradient

} // namespace parlanote::Tokens
