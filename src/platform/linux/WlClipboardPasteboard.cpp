#include "platform/linux/WlClipboardPasteboard.h"

#include <QProcess>
#include <QStandardPaths>
#include <qcoro/qcoroprocess.h>

namespace parlanote {

namespace {
// wl-copy returns once the compositor has the new selection; a compositor that does not answer in this
// time is taken as one where the clipboard could not be set.
constexpr std::chrono::milliseconds answerLimit{2000};
const QString plainText = QStringLiteral("text/plain;charset=utf-8");

// Made outside the coroutines: g++ 12 cannot keep a braced list in a coroutine's frame.
QStringList copyArguments(bool primary) {
    QStringList arguments{QStringLiteral("--type"), plainText};
    if (primary)
        arguments.prepend(QStringLiteral("--primary"));
    return arguments;
}
} // namespace

bool WlClipboardPasteboard::isAvailable() {
    return !QStandardPaths::findExecutable(QStringLiteral("wl-copy")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("wl-paste")).isEmpty();
}

QCoro::Task<bool> WlClipboardPasteboard::setText(QString text, Options options) {
    QStringList clipboard = copyArguments(false);
    const bool copied = co_await copy(text, std::move(clipboard));
    if (!copied)
        co_return false;
    // The primary selection is a help, not the clipboard: its failure is not the paste's.
    if (options.primarySelection) {
        QStringList primary = copyArguments(true);
        co_await copy(text, std::move(primary));
    }
    co_return true;
}

// Waited for without holding the main thread: the dictation's paste waits, the interface does not.
QCoro::Task<bool> WlClipboardPasteboard::copy(QString text, QStringList arguments) {
    QProcess copy;
    // The copy that stays behind to serve the text must not hold our pipes.
    copy.setStandardOutputFile(QProcess::nullDevice());
    copy.setStandardErrorFile(QProcess::nullDevice());
    copy.start(QStringLiteral("wl-copy"), arguments);
    if (!co_await qCoro(copy).waitForStarted(answerLimit))
        co_return false;
    copy.write(text.toUtf8());
    copy.closeWriteChannel();
    if (!co_await qCoro(copy).waitForFinished(answerLimit)) {
        copy.kill();
        co_await qCoro(copy).waitForFinished(answerLimit);
        co_return false;
    }
    const bool copied = copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0;
    co_return copied;
}

} // namespace parlanote
