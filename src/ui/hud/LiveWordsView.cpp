/*
 * Paints a pill-shaped strip with the words given to setWords and repaints only when they change.
 * preferredWidth lets the owner size the strip to the text, up to the cap. paintEvent renders the
 * text into a separate layer so the left-edge fade dims only the words, not the background.
 */
#include "ui/hud/LiveWordsView.h"

#include "ui/design/Tokens.h"
#include "ui/hud/OverlayGeometry.h"
#include "ui/hud/OverlayWindow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace parlanote {

LiveWordsView::LiveWordsView(QWidget* parent)
    : QWidget(parent) {
    // Transparent for input, so the pointer passes through to the window below.
    OverlayWindow::configure(this, false);
    setWindowTitle(QStringLiteral("Parlanote live words"));
    setAccessibleName(windowTitle());
    setFont(Tokens::Typography::sans());
    resize(int(OverlayGeometry::liveWordsWidth), int(OverlayGeometry::liveWordsHeight));
}

int LiveWordsView::preferredWidth() const {
    // For example, words 200 wide need 224; words 400 wide are capped at 300.
    const int needed = fontMetrics().horizontalAdvance(m_words) + 2 * horizontalPadding;
    return std::min(needed, int(OverlayGeometry::liveWordsWidth));
}

void LiveWordsView::setWords(const QString& words) {
    // Same words: no repaint and no accessibility change.
    if (words == m_words)
        return;
    m_words = words;
    setAccessibleDescription(words);
    update();
}

// The text is drawn right-aligned into a layer; where it runs past the left edge, the layer's left end
// fades to nothing.
void LiveWordsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF surface =
        QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    painter.setPen(QPen(Tokens::HUD::border(), borderWidth));
    painter.setBrush(Tokens::HUD::fill());
    painter.drawRoundedRect(surface, surface.height() / 2, surface.height() / 2);

    const QRect line = rect().adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    // The layer is sized in device pixels so the text stays sharp on high-density screens.
    const qreal scale = devicePixelRatioF();
    QPixmap layer(line.size() * scale);
    layer.setDevicePixelRatio(scale);
    layer.fill(Qt::transparent);
    QPainter text(&layer);
    text.setFont(font());
    text.setPen(Tokens::Palette::tx0());
    const int advance = text.fontMetrics().horizontalAdvance(m_words);
    // Text that fits is left-aligned. Text that does not is right-aligned, so the newest words
    // show and the oldest are cut at the left.
    const bool overflows = advance > line.width();
    text.drawText(QRect(QPoint(0, 0), line.size()),
                  Qt::AlignVCenter | (overflows ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine, m_words);
    if (overflows) {
        QLinearGradient fade(0, 0, fadeWidth, 0);
        fade.setColorAt(0, Qt::transparent);
        fade.setColorAt(1, Qt::black);
        // DestinationIn keeps the layer's pixels scaled by the gradient's alpha: 0 at x = 0,
        // rising to full at 36.
        text.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        text.fillRect(QRect(0, 0, fadeWidth, line.height()), fade);
    }
    // The layer's painter must be ended before the pixmap is drawn.
    text.end();
    painter.drawPixmap(line.topLeft(), layer);
}

} // namespace parlanote
