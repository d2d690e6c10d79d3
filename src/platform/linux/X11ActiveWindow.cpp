/*
 * Reports the X11 window named by the root window's _NET_ACTIVE_WINDOW: its WM_CLASS class and
 * instance names, the process in _NET_WM_PID, and that process's executable name. identify()
 * answers at once from identifyNow() on the shared X11Display, and X errors are trapped while the
 * window is read.
 */
#include "platform/linux/X11ActiveWindow.h"

#include "platform/linux/ProcessNames.h"
#include "platform/linux/X11Display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace parlanote {

namespace {

// The first 32-bit item of a window's property, or 0.
unsigned long cardinalProperty(Display* display, Window window, const char* name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, name, False);
    unsigned long value = 0;
    // Reads at most one item. A missing property, a different type or a count other than one
    // leaves the value at 0. Xlib hands 32-bit items back as longs, which is why the data is read
    // as unsigned long.
    if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType, &format, &items, &remaining,
                           &data) == Success &&
        data && format == 32 && items == 1)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return value;
}

} // namespace

X11ActiveWindow::X11ActiveWindow(X11Display& display)
    : m_display(display) {}

QCoro::Task<ActiveWindow::Identity> X11ActiveWindow::identify() {
    co_return identifyNow();
}

ActiveWindow::Identity X11ActiveWindow::identifyNow() {
    Identity identity;
    if (!m_display.isOpen())
        return identity;
    Display* display = m_display.display();
    // The window may close meanwhile: its errors are ours to swallow.
    m_display.trapErrors([&] {
        const Window window = cardinalProperty(display, m_display.rootWindow(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        if (window == None)
            return;
        XClassHint hint{nullptr, nullptr};
        if (XGetClassHint(display, window, &hint)) {
            identity.addName(QString::fromLocal8Bit(hint.res_class));
            identity.addName(QString::fromLocal8Bit(hint.res_name));
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        // Stays 0 when the window has no _NET_WM_PID.
        identity.processId = qint64(cardinalProperty(display, window, "_NET_WM_PID", XA_CARDINAL));
    });
    identity.addName(ProcessNames::executable(identity.processId));
    return identity;
}

} // namespace parlanote
