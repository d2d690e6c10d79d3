/*
 * Puts text on the system clipboard, and on the primary selection when asked and supported.
 * Success is reported only if the clipboard still reads back as this application's text.
 */
#include "platform/linux/QtPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace parlanote {

namespace {

// Clipboard managers (Klipper, CopyQ) keep no history of content marked as a secret.
QMimeData* textData(const QString& text, bool hiddenFromHistory) {
    auto* data = new QMimeData;
    data->setText(text);
    if (hiddenFromHistory)
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    return data;
}

} // namespace

QCoro::Task<bool> QtPasteboard::setText(QString text, Options options) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        co_return false;
    clipboard->setMimeData(textData(text, options.hiddenFromHistory), QClipboard::Clipboard);
    if (options.primarySelection && clipboard->supportsSelection())
        clipboard->setMimeData(textData(text, options.hiddenFromHistory), QClipboard::Selection);
    // This is false when another program already owns the clipboard or its text differs. The
    // selection result does not count.
    co_return clipboard->ownsClipboard() && clipboard->text(QClipboard::Clipboard) == text;
}

} // namespace parlanote
