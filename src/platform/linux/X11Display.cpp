#include "platform/linux/X11Display.h"

#include <QSocketNotifier>
#include <X11/Xlib.h>

namespace parlanote {

namespace {
int trappedError = 0;
int recordError(Display*, XErrorEvent* error) {
    if (trappedError == 0)
        trappedError = error->error_code;
    return 0;
}
} // namespace

X11Display::X11Display()
    : m_display(XOpenDisplay(nullptr)) {
    if (!m_display)
        return;
    auto* notifier = new QSocketNotifier(ConnectionNumber(m_display), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] { dispatchPending(); });
    m_notifier = notifier;
}

X11Display::~X11Display() {
    if (m_display)
        XCloseDisplay(m_display);
}

unsigned long X11Display::rootWindow() const {
    return DefaultRootWindow(m_display);
}

int X11Display::addHandler(std::function<void(XEvent&)> handler) {
    m_handlers.emplace(++m_nextId, std::move(handler));
    return m_nextId;
}

void X11Display::removeHandler(int id) {
    m_handlers.erase(id);
}

void X11Display::dispatchPending() {
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        const auto handlers = m_handlers; // a handler may add or remove handlers
        for (const auto& [id, handler] : handlers) {
            if (m_handlers.count(id))
                handler(event);
        }
    }
}

int X11Display::trapErrors(const std::function<void()>& fn) {
    XSync(m_display, False);
    trappedError = 0;
    auto* previous = XSetErrorHandler(recordError);
    fn();
    XSync(m_display, False);
    XSetErrorHandler(previous);
    return std::exchange(trappedError, 0);
}

} // namespace parlanote

namespace parlanote {

std::optional<QRect> X11Display::rootGeometry(unsigned long window) {
    if (!m_display || window == 0)
        return std::nullopt;
    ::Window root = 0;
    ::Window child = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    bool known = false;
    const int error = trapErrors([&] {
        known = XGetGeometry(m_display, window, &root, &x, &y, &width, &height, &border, &depth) &&
                XTranslateCoordinates(m_display, window, root, 0, 0, &x, &y, &child);
    });
    if (error != 0 || !known)
        return std::nullopt;
    return QRect(x, y, int(width), int(height));
}

} // namespace parlanote
