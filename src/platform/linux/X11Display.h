#pragma once

#include <QObject>
#include <QRect>
#include <functional>
#include <map>
#include <optional>

typedef struct _XDisplay Display;
union _XEvent;

namespace parlanote {

class QSocketNotifierHolder;

// Our own connection to the X server, read on the main thread's event loop: every event is offered to
// the registered handlers in turn.
class X11Display : public QObject {
    Q_OBJECT

public:
    // Connects to $DISPLAY; isOpen() tells whether it worked.
    X11Display();
    ~X11Display() override;

    bool isOpen() const { return m_display != nullptr; }
    Display* display() const { return m_display; }
    unsigned long rootWindow() const;

    int addHandler(std::function<void(_XEvent&)> handler);
    void removeHandler(int id);
    // Handles whatever is queued now (also called by the event loop when the socket is readable).
    void dispatchPending();

    // Where a window is on the screen (root coordinates), also one another client reparented, such as
    // a tray icon embedded by an XEmbed tray; none when it is gone.
    std::optional<QRect> rootGeometry(unsigned long window);

    // Runs fn and returns the first X error code it caused (0 when none), after a round trip.
    int trapErrors(const std::function<void()>& fn);

private:
    Display* m_display = nullptr;
    QObject* m_notifier = nullptr;
    std::map<int, std::function<void(_XEvent&)>> m_handlers;
    int m_nextId = 0;
};

} // namespace parlanote
