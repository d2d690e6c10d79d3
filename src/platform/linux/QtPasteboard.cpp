#include "platform/linux/QtPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace parlanote {

QCoro::Task<bool> QtPasteboard::setText(QString text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        co_return false;
    clipboard->setText(text, QClipboard::Clipboard);
    co_return clipboard->ownsClipboard() && clipboard->text(QClipboard::Clipboard) == text;
}

} // namespace parlanote
