#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

namespace parlanote {

// On sway, the overlays behave as on X11 although a Wayland client cannot place its own windows: through
// sway's IPC they float above the windows on every workspace, never take the keyboard when they appear,
// and are moved to where Parlanote put them. The rules match Parlanote's own windows only and last as
// long as the sway session.
class SwayOverlayPlacement final : public QObject {
    Q_OBJECT

public:
    // Whether this is a sway session (its IPC socket is named in $SWAYSOCK).
    static bool isAvailable();

    // The overlays are the top-level windows with these titles.
    explicit SwayOverlayPlacement(QStringList titles, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One command through the IPC socket; true when sway carried it out.
    bool run(const QString& command);
    void place(QWidget* window, int attemptsLeft);
    QString criteria(const QString& title) const;

    QStringList m_titles;
};

} // namespace parlanote
