/*
 * Builds a frameless, always-on-top tool window whose only child is a scroll area that holds the
 * current page, and paints its own rounded gradient card behind it. setPage swaps the page, moves
 * keyboard focus into it and reports the page's preferred height through onContentHeightChange.
 * The event filter it installs on the page reports the height again each time the page's layout
 * asks to be redone. Escape and Ctrl+, call onEscape and onOpenSettings, which do nothing while
 * unset, and Ctrl+Q quits the application.
 */
#include "ui/panel/PanelWindow.h"

#include "ui/design/Tokens.h"
#include "ui/panel/PanelStyle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace parlanote {

PanelWindow::PanelWindow(const QString& title, QWidget* parent)
    : QWidget(parent) {
    setWindowTitle(title);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Used with the frameless flag, this keeps the corners outside the rounded rectangle drawn in
    // paintEvent see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The transparent viewport and page let the painted card show through. The scroll bar has no
    // arrows or page areas, only a thin handle inset 12 px at the top and bottom.
    m_scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { width: 6px; background: transparent; margin: 12px 2px 12px 0; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,0.16); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line, QScrollBar::add-page, QScrollBar::sub-page "
        "{ height: 0; background: none; }"));
    layout->addWidget(m_scroll);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // With a window context, Escape fires while focus is anywhere in this window, not only on the
    // window widget itself.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (onEscape)
            onEscape();
    });
    // The application menu's two commands, as there is no global menu here.
    auto* settings = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), this);
    connect(settings, &QShortcut::activated, this, [this] {
        if (onOpenSettings)
            onOpenSettings();
    });
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    // Quit goes straight to the application object, not through a callback.
    connect(quit, &QShortcut::activated, qApp, &QCoreApplication::quit);
}

void PanelWindow::setPage(QWidget* page) {
    // The old page stops reporting heights before it goes, and deleteLater postpones its deletion
    // to the event loop.
    if (m_page) {
        m_page->removeEventFilter(this);
        m_page->deleteLater();
    }
    m_page = page;
    // A null page leaves the slot empty and reports no height.
    if (!page)
        return;
    page->installEventFilter(this);
    // The detail is as tall as the overview: a longer page scrolls.
    m_scroll->takeWidget();
    m_scroll->setWidget(page);
    page->show();
    // The keyboard starts where the page says (its focus proxy), else on its first control.
    if (page->focusProxy())
        page->setFocus(Qt::OtherFocusReason);
    else
        focusNextChild();
    // Reports the new page's height once now; later changes arrive through eventFilter.
    if (onContentHeightChange)
        onContentHeightChange(contentHeight());
}

int PanelWindow::contentHeight() const {
    // Zero with no page, otherwise the page's size hint, which may be taller than the window and
    // then scrolls.
    return m_page ? m_page->sizeHint().height() : 0;
}

// A page whose layout changed may need another height.
bool PanelWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only a LayoutRequest on the current page counts. The event is still passed on, so the page
    // lays itself out as usual.
    if (watched == m_page && event->type() == QEvent::LayoutRequest && onContentHeightChange)
        onContentHeightChange(contentHeight());
    return QWidget::eventFilter(watched, event);
}

void PanelWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-px border on whole pixels so it is not clipped at the
    // window's edge.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const Tokens::Surfaces surfaces = PanelStyle::surfaces();
    // A vertical gradient between the current appearance's top and bottom colours, read again on
    // every paint.
    QLinearGradient background(card.topLeft(), card.bottomLeft());
    background.setColorAt(0, surfaces.bgGradTop);
    background.setColorAt(1, surfaces.bgGradBottom);
    painter.setPen(QPen(surfaces.line2, 1));
    painter.setBrush(background);
    painter.drawRoundedRect(card, cornerRadius, cornerRadius);
}

} // namespace parlanote
