#include "platform/linux/SwayOverlayPlacement.h"

#include "core/support/Logger.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <QtEndian>

namespace parlanote {

namespace {

constexpr quint32 runCommand = 0;
constexpr int answerLimitMs = 500;
// A window is known to sway a moment after Qt shows it.
constexpr int placeRetryMs = 20;
constexpr int placeAttempts = 10;
const QByteArray magic("i3-ipc");
const char* const intendedPosition = "parlanoteIntendedPosition";

QByteArray message(quint32 type, const QByteArray& payload) {
    QByteArray bytes = magic;
    quint32 header[2] = {quint32(payload.size()), type}; // the host's byte order, as sway expects
    bytes.append(reinterpret_cast<const char*>(header), sizeof header);
    return bytes + payload;
}

} // namespace

bool SwayOverlayPlacement::isAvailable() {
    return !qEnvironmentVariableIsEmpty("SWAYSOCK");
}

SwayOverlayPlacement::SwayOverlayPlacement(QStringList windows, QStringList overlays, QObject* parent)
    : QObject(parent)
    , m_titles(std::move(windows)) {
    const auto anyOf = [this](const QStringList& titles) {
        return criteria(QStringLiteral("(") + titles.join(u'|') + QStringLiteral(")"));
    };
    const bool ruled =
        run(QStringLiteral("no_focus %1").arg(anyOf(overlays))) &&
        run(QStringLiteral("for_window %1 \"floating enable, sticky enable, border none\"").arg(anyOf(m_titles)));
    if (!ruled)
        Logger(LogCategory::App).error(QStringLiteral("overlay_placement_failed compositor=sway"));
    qApp->installEventFilter(this);
}

QString SwayOverlayPlacement::criteria(const QString& title) const {
    return QStringLiteral("[app_id=\"%1\" title=\"^%2$\"]").arg(QGuiApplication::desktopFileName(), title);
}

// Qt moves the window where Parlanote asks (a move of its own) and then, when the compositor configures
// it, back to 0,0 (a move from the window system): where Parlanote asked is kept and put back each time.
bool SwayOverlayPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show && event->type() != QEvent::Move)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow() || !m_titles.contains(window->windowTitle()))
        return false;
    if (event->type() == QEvent::Move && !event->spontaneous())
        window->setProperty(intendedPosition, window->pos());
    if (window->isVisible() && window->property(intendedPosition).isValid())
        place(window, placeAttempts);
    return false;
}

void SwayOverlayPlacement::place(QWidget* window, int attemptsLeft) {
    const QPoint at = window->property(intendedPosition).toPoint();
    const QString command = QStringLiteral("%1 move absolute position %2 %3")
                                .arg(criteria(QRegularExpression::escape(window->windowTitle())))
                                .arg(at.x())
                                .arg(at.y());
    if (run(command) || attemptsLeft <= 1)
        return;
    QTimer::singleShot(placeRetryMs, this, [this, target = QPointer<QWidget>(window), attemptsLeft] {
        if (target && target->isVisible())
            place(target, attemptsLeft - 1);
    });
}

bool SwayOverlayPlacement::run(const QString& command) {
    QLocalSocket socket;
    socket.connectToServer(qEnvironmentVariable("SWAYSOCK"));
    if (!socket.waitForConnected(answerLimitMs))
        return false;
    socket.write(message(runCommand, command.toUtf8()));
    if (!socket.waitForBytesWritten(answerLimitMs))
        return false;
    QByteArray reply;
    const qsizetype headerSize = magic.size() + 8;
    while (reply.size() < headerSize ||
           reply.size() < headerSize + qFromUnaligned<quint32>(reply.constData() + magic.size())) {
        if (!socket.waitForReadyRead(answerLimitMs))
            return false;
        reply += socket.readAll();
    }
    // One result per command: all of them must have succeeded.
    const QJsonArray results = QJsonDocument::fromJson(reply.mid(headerSize)).array();
    for (const QJsonValue& result : results)
        if (!result.toObject().value(QStringLiteral("success")).toBool())
            return false;
    return !results.isEmpty();
}

} // namespace parlanote
