#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QPixmap;

namespace parlanote {

// The few pictograms the first-run screens draw, as simple strokes that scale with their box.
enum class Symbol { mic, shield, sparkles, waveform, checkmark, xmark, command, googleMark, appleMark };

void paintSymbol(QPainter& painter, Symbol symbol, const QRectF& box, const QColor& color);
// The symbol alone, size × size points, sharp on screens of twice the density.
QPixmap symbolPixmap(Symbol symbol, int size, const QColor& color);

} // namespace parlanote
