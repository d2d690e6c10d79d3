/*
 * Builds the notice strip as one row of glyph, label and close button, refreshed from the view
 * model's payloadChanged signal. Each refresh sets the glyph, the text and the close button's
 * visibility, shrinks the font until the text fits the fixed width, and reports the needed height
 * through onContentHeightChange. With no payload the strip paints nothing at all. Close button
 * clicks only reach the model's onCloseTapped; the view never hides itself.
 */
#include "ui/hud/InfoIslandView.h"

#include "ui/design/Tokens.h"
#include "ui/hud/OverlayGeometry.h"
#include "ui/hud/OverlayWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace parlanote {

namespace {

// The notice's symbol: a check in a circle (saved) or a filled warning triangle (signed out, a password
// field).
class Glyph : public QWidget {
public:
    explicit Glyph(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(InfoIslandView::glyphSize, InfoIslandView::glyphSize);
    }
    void setPayload(std::optional<InfoIslandPayload> payload) {
        m_payload = payload;
        // Shown only for the payloads that paintEvent draws a symbol for, so the reconnecting
        // notice has no glyph.
        setVisible(payload && payload != InfoIslandPayload::reconnecting);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 0.75 inset keeps strokes up to 1.5 wide, centred on the edge, inside the 12-pixel
        // widget. For example, the box is 10.5 across, starting at 0.75.
        const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        if (m_payload == InfoIslandPayload::savedToClipboard) {
            painter.setPen(QPen(Tokens::Palette::green(), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawEllipse(box);
            QPainterPath check;
            // Points are fractions of the box so the mark scales with glyphSize. With a 10.5 box
            // the first point is at (0.75 + 2.94, 0.75 + 5.46). Widget y grows downwards, so the
            // stroke dips at 0.68 and then rises to 0.34.
            check.moveTo(box.left() + box.width() * 0.28, box.top() + box.height() * 0.52);
            check.lineTo(box.left() + box.width() * 0.44, box.top() + box.height() * 0.68);
            check.lineTo(box.left() + box.width() * 0.72, box.top() + box.height() * 0.34);
            painter.drawPath(check);
        } else if (m_payload == InfoIslandPayload::signedOut || m_payload == InfoIslandPayload::passwordField) {
            QPainterPath triangle;
            triangle.moveTo(box.center().x(), box.top());
            triangle.lineTo(box.right(), box.bottom());
            triangle.lineTo(box.left(), box.bottom());
            triangle.closeSubpath();
            painter.setPen(QPen(Tokens::Palette::amber(), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Tokens::Palette::amber());
            painter.drawPath(triangle);
            // The exclamation mark is drawn in the HUD's fill colour over the amber triangle, so
            // it reads as cut out of it. The stem ends 4 above the bottom and the dot sits 1.8
            // above it.
            painter.setPen(QPen(Tokens::HUD::fill(), 1.4, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(box.center().x(), box.top() + 4), QPointF(box.center().x(), box.bottom() - 4));
            painter.drawPoint(QPointF(box.center().x(), box.bottom() - 1.8));
        }
    }

private:
    std::optional<InfoIslandPayload> m_payload;
};

// The close button's cross, drawn so it matches the text's weight.
QIcon crossIcon() {
    // 20 by 20 to match the button's setIconSize. The cross spans 6.5 to 13.5, so it is 7 across
    // and centred.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Tokens::Palette::tx2(), 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(6.5, 6.5), QPointF(13.5, 13.5));
    painter.drawLine(QPointF(13.5, 6.5), QPointF(6.5, 13.5));
    return QIcon(pixmap);
}

} // namespace

InfoIslandView::InfoIslandView(InfoIslandViewModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_glyph(new Glyph(this))
    , m_text(new QLabel(this))
    , m_close(new QToolButton(this)) {
    // Accepts clicks, unlike the HUD, so the close button can be pressed.
    OverlayWindow::configure(this, true);
    setWindowTitle(QStringLiteral("Parlanote notice"));
    setFixedSize(int(OverlayGeometry::islandWidth), int(OverlayGeometry::islandHeight));

    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, Tokens::Palette::tx0());
    m_text->setPalette(palette);

    m_close->setIcon(crossIcon());
    m_close->setIconSize(QSize(20, 20));
    m_close->setAutoRaise(true);
    // No focus, so clicking the cross leaves keyboard focus in the user's window.
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setToolTip(tr("Cancel"));
    m_close->setAccessibleName(tr("Cancel"));
    m_close->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // Whether a click hides the island depends entirely on what the owner assigned to
    // onCloseTapped.
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (m_model.onCloseTapped)
            m_model.onCloseTapped();
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(horizontalPadding, 0, horizontalPadding, 0);
    row->setSpacing(rowSpacing);
    row->addWidget(m_glyph, 0, Qt::AlignVCenter);
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    row->addWidget(m_close, 0, Qt::AlignVCenter);

    connect(&m_model, &InfoIslandViewModel::payloadChanged, this, [this] { payloadChanged(); });
    // Run once now so a model that already holds a payload is drawn from the start. It comes after
    // setFixedSize because fitText measures against width().
    payloadChanged();
}

QString InfoIslandView::text(InfoIslandPayload payload, const QString& pasteKeys) {
    switch (payload) {
    case InfoIslandPayload::savedToClipboard:
        // %1 is the model's pasteKeys, the keys that paste in the target window.
        return tr("Saved to clipboard \u2014 %1 if it didn't land").arg(pasteKeys);
    case InfoIslandPayload::passwordField:
        return tr("Not typed into a password field \u2014 it's on the clipboard");
    case InfoIslandPayload::reconnecting:
        return tr("Reconnecting\u2026");
    case InfoIslandPayload::signedOut:
        return tr("Signed out \u2014 recording not sent. Sign in to retry.");
    }
    // Every enum case returns above, so only an out-of-range value gets here.
    Q_UNREACHABLE();
}

void InfoIslandView::payloadChanged() {
    const auto payload = m_model.payload();
    // m_glyph is always constructed as a Glyph, so this downcast matches the object.
    static_cast<Glyph*>(m_glyph)->setPayload(payload);
    m_text->setText(payload ? text(*payload, m_model.pasteKeys()) : QString());
    fitText();
    m_close->setVisible(payload == InfoIslandPayload::reconnecting);
    update();
    // Reported only while a payload is set. The height is the larger of the label's and the close
    // button's size hints, even while the button is hidden.
    if (onContentHeightChange && payload)
        onContentHeightChange(std::max(m_text->sizeHint().height(), m_close->sizeHint().height()));
}

// The desktop's font may be larger than the island was drawn for: the text steps down until the row fits
// the island's fixed width.
void InfoIslandView::fitText() {
    // Each call starts again from the full token font, so a shorter text grows back to full size.
    QFont font = Tokens::Typography::sans();
    font.setBold(true);
    // With the fixed 360 width: 360 − 28 − 12 − 8 = 312. A visible close button takes its width
    // plus 8 more.
    const int available = width() - 2 * horizontalPadding - glyphSize - rowSpacing -
                          (m_close->isVisibleTo(this) ? m_close->sizeHint().width() + rowSpacing : 0);
    // Steps down 0.5 pt at a time and stops once the size is 7 or less, even if the text is still
    // wider than available.
    while (QFontMetrics(font).horizontalAdvance(m_text->text()) > available && font.pointSizeF() > minimumPointSize)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    m_text->setFont(font);
}

void InfoIslandView::paintEvent(QPaintEvent*) {
    // With no payload nothing is drawn, and the translucent window leaves the strip invisible.
    if (!m_model.payload())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Tokens::HUD::border(), borderWidth));
    painter.setBrush(Tokens::HUD::fill());
    // Inset by half the border so the stroke lies wholly inside the widget.
    const QRectF surface =
        QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    painter.drawRoundedRect(surface, cornerRadius, cornerRadius);
}

} // namespace parlanote
