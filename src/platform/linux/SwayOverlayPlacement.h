#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <deque>
#include <functional>

class QLocalSocket;
class QTimer;
class QWidget;

namespace parlanote {

// On sway, Parlanote's own windows behave as on X11 although a Wayland client cannot place them: through
// sway's IPC the overlays and the panel float above the windows on every workspace (instead of being
// tiled beside them), the overlays never take the keyboard when they appear, and each is moved to where
// Parlanote put it. The rules match Parlanote's windows only, are added once and last as long as the sway
// session. Nothing waits for sway: its answers are read as they come.
class SwayOverlayPlacement final : public QObject {
    Q_OBJECT

public:
    // Whether this is a sway session (its IPC socket is named in $SWAYSOCK).
    static bool isAvailable();

    // The windows are the top-level windows with these titles; the overlays among them never get the
    // keyboard.
    SwayOverlayPlacement(QStringList windows, QStringList overlays, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addRulesOnce(const QStringList& overlays);
    // Commands through the IPC socket, answered in order: done(true) when sway carried it out.
    void run(const QString& command, std::function<void(bool)> done);
    void readReplies();
    void failPending();
    void placeSoon(QWidget* window);
    void place(QWidget* window, int attemptsLeft);
    QString criteria(const QString& title) const;

    QStringList m_titles;
    QLocalSocket* m_socket;
    QByteArray m_reply;
    std::deque<std::function<void(bool)>> m_pending;
    QHash<QWidget*, QTimer*> m_placeTimers;
};

} // namespace parlanote
