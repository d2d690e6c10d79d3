/*
 * Chooses the platform back-ends for the session kind once, in the constructor, and then hands
 * them out by reference. detect() decides between X11 and Wayland from Qt's platform name and the
 * environment. The constructor builds the shortcut registrar, key monitor, key synthesiser,
 * active-window source, overlay placement and pasteboard for that kind. On Wayland one object can
 * serve as both registrar and monitor, so ownership stays in the unique_ptr members while the
 * accessors dereference the raw pointers. summary() records, for the log, which choices were made.
 */
#include "platform/linux/DesktopSession.h"

#include "core/system/ActiveWindow.h"
#include "core/system/KeySynthesizer.h"
#include "core/system/Pasteboard.h"
#include "platform/linux/PortalGlobalShortcuts.h"
#include "platform/linux/PortalRemoteKeyboard.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/linux/SwayActiveWindow.h"
#include "platform/linux/SwayOverlayPlacement.h"
#include "platform/linux/WaylandVirtualKeyboard.h"
#include "platform/linux/WlClipboardPasteboard.h"
#include "platform/linux/X11ActiveWindow.h"
#include "platform/linux/X11HotKeyRegistrar.h"
#include "platform/linux/X11KeyEventMonitor.h"
#include "platform/linux/XTestKeySynthesizer.h"

namespace parlanote {

namespace {

// Where no portal offers shortcuts: the control commands are the shortcut, and no key is ever seen.
class NoGlobalShortcuts final : public HotKeyRegistrar, public KeyEventMonitor {
public:
    int installHandler(PressedHandler) override { return 0; }
    void removeHandler() override {}
    // Answers with the same not-offered code that PortalGlobalShortcuts uses, so this object
    // reports the same refusal as a portal that declines.
    int registerHotKey(quint32, quint32, HotKeyID) override { return PortalGlobalShortcuts::notOffered; }
    int unregisterHotKey() override { return 0; }
    // No monitor is ever installed, so no KeyEvent is ever delivered through this object.
    std::optional<int> install(quint64, std::function<void(const KeyEvent&)>) override { return std::nullopt; }
    void remove(int) override {}
};

// GNOME and KDE do not tell applications which window has the focus; the accessibility bus may.
class UnknownActiveWindow final : public ActiveWindow {
public:
    // Always an empty Identity, because nothing here can ask the compositor.
    QCoro::Task<Identity> identify() override { co_return Identity{}; }
};

} // namespace

// Examples: "wayland-egl" gives wayland; "offscreen" gives x11; "xcb" with
// WAYLAND_DISPLAY=wayland-0 set gives wayland.
DesktopSession::Session DesktopSession::detect(const QString& qtPlatform, const QProcessEnvironment& environment) {
    if (qtPlatform.startsWith(QStringLiteral("wayland")))
        return Session::wayland;
    if (qtPlatform != u"xcb")
        return Session::x11; // offscreen and the like: whatever X server there is
    // Either sign is enough: "xcb" with XDG_SESSION_TYPE=x11 but WAYLAND_DISPLAY non-empty still
    // counts as Wayland.
    const bool wayland = environment.value(QStringLiteral("XDG_SESSION_TYPE")) == u"wayland" ||
                         !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    return wayland ? Session::wayland : Session::x11;
}

DesktopSession::DesktopSession(Session session, X11Display& display, const QString& stateDirectory)
    : m_session(session) {
    // The X11 registrar and monitor are separate objects, each owned by its own member. The early
    // return skips all the Wayland setup, so m_portal and m_overlays stay null.
    if (session == Session::x11) {
        m_ownedRegistrar = std::make_unique<X11HotKeyRegistrar>(display);
        m_ownedMonitor = std::make_unique<X11KeyEventMonitor>(display);
        m_registrar = m_ownedRegistrar.get();
        m_keyMonitor = m_ownedMonitor.get();
        m_keys = std::make_unique<XTestKeySynthesizer>(display);
        m_activeWindow = std::make_unique<X11ActiveWindow>(display);
        makePasteboard();
        return;
    }
    // One portal object is both registrar and monitor. It is owned only through m_ownedRegistrar,
    // and m_ownedMonitor stays empty, so the object is destroyed exactly once. m_portal is what
    // lets portal() and summary() see it.
    if (PortalGlobalShortcuts::isOffered()) {
        auto portal = std::make_unique<PortalGlobalShortcuts>();
        m_portal = portal.get();
        m_registrar = portal.get();
        m_keyMonitor = portal.get();
        // The raw pointers are taken before the move; moving a unique_ptr keeps the object's
        // address, so those pointers stay valid.
        m_ownedRegistrar = std::move(portal);
    } else {
        auto none = std::make_unique<NoGlobalShortcuts>();
        m_registrar = none.get();
        m_keyMonitor = none.get();
        m_ownedRegistrar = std::move(none);
    }
    makeWaylandKeys(stateDirectory);
    if (SwayActiveWindow::isAvailable())
        m_activeWindow = std::make_unique<SwayActiveWindow>();
    else
        m_activeWindow = std::make_unique<UnknownActiveWindow>();
    // Set only when the Sway placement is available. Otherwise m_overlays stays null and summary()
    // reports "compositor".
    if (SwayOverlayPlacement::isAvailable())
        m_overlays = std::make_unique<SwayOverlayPlacement>(
            QStringList{QStringLiteral("Parlanote HUD"), QStringLiteral("Parlanote notice"),
                        QStringLiteral("Parlanote live words"), QStringLiteral("Parlanote"),
                        QStringLiteral("Parlanote details")},
            QStringList{QStringLiteral("Parlanote HUD"), QStringLiteral("Parlanote notice"),
                        QStringLiteral("Parlanote live words")});
    makePasteboard();
}

// On Wayland a client without the keyboard may not set the clipboard: wl-copy does it for us. Without
// wl-clipboard Qt still tries; that only works while one of our windows has the keyboard.
void DesktopSession::makePasteboard() {
    // The X11 path also comes here and always gets the Qt pasteboard.
    if (m_session == Session::wayland && WlClipboardPasteboard::isAvailable()) {
        m_pasteboard = std::make_unique<WlClipboardPasteboard>();
        m_clipboard = QStringLiteral("wl-clipboard");
    } else {
        m_pasteboard = std::make_unique<QtPasteboard>();
        m_clipboard = QStringLiteral("qt");
    }
}

// wlroots desktops offer virtual keyboards to any client; GNOME and KDE lend theirs through the portal,
// once the user allowed it.
void DesktopSession::makeWaylandKeys(const QString& stateDirectory) {
    // Built first even when it goes unused. The last branch keeps it, so m_keys is never null and
    // keys() can always dereference it.
    auto virtualKeyboard = std::make_unique<WaylandVirtualKeyboard>();
    if (virtualKeyboard->isAvailable()) {
        m_keys = std::move(virtualKeyboard);
        m_keysName = QStringLiteral("virtual-keyboard");
    } else if (PortalRemoteKeyboard::isOffered()) {
        auto keyboard =
            std::make_unique<PortalRemoteKeyboard>(stateDirectory + QStringLiteral("/remote-desktop-token"));
        // Started at once, with its restore token kept in the file under stateDirectory.
        keyboard->start();
        m_keys = std::move(keyboard);
        m_keysName = QStringLiteral("portal");
    } else {
        m_keys = std::move(virtualKeyboard); // offers nothing
        m_keysName = QStringLiteral("none");
    }
}

// Defaulted here, where the complete types are included; the unique_ptr members of
// forward-declared types need those types to be complete at destruction.
DesktopSession::~DesktopSession() = default;

// Example on X11: "session=x11 shortcut=x11 paste=xtest clipboard=qt". The paste field comes from
// asking the synthesiser whether it is available.
QString DesktopSession::summary() const {
    if (m_session == Session::x11)
        return QStringLiteral("session=x11 shortcut=x11 paste=%1 clipboard=%2")
            .arg(m_keys->isAvailable() ? "xtest" : "none", m_clipboard);
    // "commands" when no portal was found, and "compositor" when there is no Sway placement.
    return QStringLiteral("session=wayland shortcut=%1 paste=%2 clipboard=%3 overlays=%4")
        .arg(m_portal ? "portal" : "commands", m_keysName, m_clipboard, m_overlays ? "sway" : "compositor");
}

} // namespace parlanote
