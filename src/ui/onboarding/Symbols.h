#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace parlanote {

// The few pictograms the first-run screens draw, as simple strokes that scale with their box.
enum class Symbol { mic, shield, sparkles, waveform, checkmark, xmark, command, googleMark, appleMark };

void paintSymbol(QPainter& painter, Symbol symbol, const QRectF& box, const QColor& color);

} // namespace parlanote
