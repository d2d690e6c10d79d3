#include "ui/panel/PanelWindow.h"

#include "ui/design/Tokens.h"

#include <QEvent>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace parlanote {

PanelWindow::PanelWindow(const QString& title, QWidget* parent)
    : QWidget(parent) {
    setWindowTitle(title);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (onEscape)
            onEscape();
    });
}

void PanelWindow::setPage(QWidget* page) {
    if (m_page) {
        m_page->removeEventFilter(this);
        m_page->deleteLater();
    }
    m_page = page;
    if (!page)
        return;
    page->setParent(this);
    layout()->addWidget(page);
    page->installEventFilter(this);
    page->show();
    if (onContentHeightChange)
        onContentHeightChange(contentHeight());
}

int PanelWindow::contentHeight() const {
    return m_page ? m_page->sizeHint().height() : 0;
}

// A page whose layout changed may need another height.
bool PanelWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_page && event->type() == QEvent::LayoutRequest && onContentHeightChange)
        onContentHeightChange(contentHeight());
    return QWidget::eventFilter(watched, event);
}

void PanelWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient background(card.topLeft(), card.bottomLeft());
    background.setColorAt(0, Tokens::Palette::bgGradTop());
    background.setColorAt(1, Tokens::Palette::bgGradBottom());
    painter.setPen(QPen(Tokens::Palette::line2(), 1));
    painter.setBrush(background);
    painter.drawRoundedRect(card, cornerRadius, cornerRadius);
}

} // namespace parlanote
