#include "platform/linux/SwayOverlayPlacement.h"

#include "core/support/Logger.h"
#include "platform/linux/SwayIpc.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <QtEndian>

namespace parlanote {

namespace {

// How long a window must have stood still before sway is told where it is.
constexpr int settleMs = 40;
// A window is known to sway a moment after Qt shows it.
constexpr int placeRetryMs = 20;
constexpr int placeAttempts = 50;
const char* const intendedPosition = "parlanoteIntendedPosition";

} // namespace

bool SwayOverlayPlacement::isAvailable() {
    return !qEnvironmentVariableIsEmpty("SWAYSOCK");
}

SwayOverlayPlacement::SwayOverlayPlacement(QStringList windows, QStringList overlays, QObject* parent)
    : QObject(parent)
    , m_titles(std::move(windows))
    , m_socket(new QLocalSocket(this)) {
    connect(m_socket, &QLocalSocket::readyRead, this, &SwayOverlayPlacement::readReplies);
    connect(m_socket, &QLocalSocket::disconnected, this, [this] { failPending(); });
    addRulesOnce(overlays);
    qApp->installEventFilter(this);
}

// sway keeps rules until it exits and cannot list them: the same rules are added once per sway session,
// which the runtime folder outlives no more than sway does (a newer Parlanote's rules are added too).
void SwayOverlayPlacement::addRulesOnce(const QStringList& overlays) {
    const auto anyOf = [this](const QStringList& titles) {
        return criteria(QStringLiteral("(") + titles.join(u'|') + QStringLiteral(")"));
    };
    const QString rules = QStringLiteral("no_focus %1; for_window %2 \"floating enable, sticky enable, border none\"")
                              .arg(anyOf(overlays), anyOf(m_titles));
    const QByteArray session = qgetenv("SWAYSOCK") + '\n' + rules.toUtf8();
    const QString marker =
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/parlanote/sway-rules-") +
        QString::fromLatin1(QCryptographicHash::hash(session, QCryptographicHash::Sha1).toHex().left(16));
    if (QFile::exists(marker))
        return;
    run(rules, [marker](bool ruled) {
        if (!ruled) {
            Logger(LogCategory::App).error(QStringLiteral("overlay_placement_failed compositor=sway"));
            return;
        }
        QDir().mkpath(QFileInfo(marker).path());
        QFile file(marker);
        file.open(QIODevice::WriteOnly);
    });
}

QString SwayOverlayPlacement::criteria(const QString& title) const {
    return QStringLiteral("[app_id=\"%1\" title=\"^%2$\"]").arg(QGuiApplication::desktopFileName(), title);
}

// Qt moves the window where Parlanote asks (a move of its own) and then, when the compositor configures
// it, back to 0,0 (a move from the window system): where Parlanote asked is kept and put back. An animated
// move asks many times a second; sway is told once, when the moves stop.
bool SwayOverlayPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show && event->type() != QEvent::Move)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow() || !m_titles.contains(window->windowTitle()))
        return false;
    if (event->type() == QEvent::Move && !event->spontaneous())
        window->setProperty(intendedPosition, window->pos());
    if (window->isVisible() && window->property(intendedPosition).isValid())
        placeSoon(window);
    return false;
}

void SwayOverlayPlacement::placeSoon(QWidget* window) {
    QTimer*& timer = m_placeTimers[window];
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(settleMs);
        connect(timer, &QTimer::timeout, this, [this, target = QPointer<QWidget>(window)] {
            if (target && target->isVisible())
                place(target, placeAttempts);
        });
        connect(window, &QObject::destroyed, this, [this, window] {
            if (QTimer* gone = m_placeTimers.take(window))
                gone->deleteLater();
        });
    }
    timer->start();
}

void SwayOverlayPlacement::place(QWidget* window, int attemptsLeft) {
    const QPoint at = window->property(intendedPosition).toPoint();
    const QString command = QStringLiteral("%1 move absolute position %2 %3")
                                .arg(criteria(QRegularExpression::escape(window->windowTitle())))
                                .arg(at.x())
                                .arg(at.y());
    run(command, [this, target = QPointer<QWidget>(window), attemptsLeft](bool placed) {
        if (placed || attemptsLeft <= 1)
            return;
        QTimer::singleShot(placeRetryMs, this, [this, target, attemptsLeft] {
            if (target && target->isVisible())
                place(target, attemptsLeft - 1);
        });
    });
}

// Commands go over one connection, in order, without waiting: each reply is taken when it comes.
void SwayOverlayPlacement::run(const QString& command, std::function<void(bool)> done) {
    if (m_socket->state() == QLocalSocket::UnconnectedState)
        m_socket->connectToServer(qEnvironmentVariable("SWAYSOCK"));
    m_pending.push_back(std::move(done));
    m_socket->write(SwayIpc::message(SwayIpc::runCommand, command.toUtf8()));
}

void SwayOverlayPlacement::readReplies() {
    m_reply += m_socket->readAll();
    while (const std::optional<QByteArray> reply = SwayIpc::takeReply(m_reply)) {
        // One result per command: all of them must have succeeded.
        const QJsonArray results = QJsonDocument::fromJson(*reply).array();
        bool succeeded = !results.isEmpty();
        for (const QJsonValue& result : results)
            succeeded &= result.toObject().value(QStringLiteral("success")).toBool();
        if (m_pending.empty())
            continue;
        const std::function<void(bool)> done = std::move(m_pending.front());
        m_pending.pop_front();
        if (done)
            done(succeeded);
    }
}

void SwayOverlayPlacement::failPending() {
    m_reply.clear();
    std::deque<std::function<void(bool)>> failed;
    std::swap(failed, m_pending);
    for (const auto& done : failed)
        if (done)
            done(false);
}

} // namespace parlanote
