#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <memory>

namespace parlanote {

class ActiveWindow;
class HotKeyRegistrar;
class KeyEventMonitor;
class KeySynthesizer;
class Pasteboard;
class PortalGlobalShortcuts;
class SwayOverlayPlacement;
class X11Display;

// The shortcut, key watching, key synthesis and clipboard of the kind of session Parlanote runs in,
// chosen once at start. X11: key grabs, XInput2 and XTest on our own X connection, the clipboard through
// Qt. Wayland: no client may grab, watch or send keys there, so the shortcut goes through the desktop
// portal where one offers it (otherwise the control commands are the way), nothing is synthesised (text
// lands through the accessibility bus or stays on the clipboard), and the clipboard is set through
// wl-clipboard, since a client without the keyboard focus may not set it itself.
class DesktopSession {
public:
    enum class Session { x11, wayland };

    // From Qt's platform and the session's variables: a Wayland session stays one for an application
    // started on its X11 compatibility server, where grabs only see keys meant for X11 windows.
    static Session detect(const QString& qtPlatform,
                          const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // stateDirectory keeps what the desktop granted (the portal keyboard's restore token).
    DesktopSession(Session session, X11Display& display, const QString& stateDirectory);
    ~DesktopSession();

    Session session() const { return m_session; }
    HotKeyRegistrar& registrar() { return *m_registrar; }
    KeyEventMonitor& keyMonitor() { return *m_keyMonitor; }
    KeySynthesizer& keys() { return *m_keys; }
    Pasteboard& pasteboard() { return *m_pasteboard; }
    ActiveWindow& activeWindow() { return *m_activeWindow; }
    // The portal's shortcuts on a Wayland session that offers them; none elsewhere.
    PortalGlobalShortcuts* portal() const { return m_portal; }

    // Whether the pointer's position is known, for overlays placed near it.
    bool knowsPointer() const { return m_session == Session::x11; }

    // For the log: "session=wayland shortcut=portal paste=none clipboard=wl-clipboard overlays=sway".
    QString summary() const;

private:
    void makeWaylandKeys(const QString& stateDirectory);
    void makePasteboard();

    Session m_session;
    PortalGlobalShortcuts* m_portal = nullptr;
    std::unique_ptr<HotKeyRegistrar> m_ownedRegistrar;
    std::unique_ptr<KeyEventMonitor> m_ownedMonitor;
    HotKeyRegistrar* m_registrar = nullptr;
    KeyEventMonitor* m_keyMonitor = nullptr;
    std::unique_ptr<KeySynthesizer> m_keys;
    QString m_keysName;
    std::unique_ptr<Pasteboard> m_pasteboard;
    std::unique_ptr<ActiveWindow> m_activeWindow;
    QString m_clipboard;
    std::unique_ptr<SwayOverlayPlacement> m_overlays;
};

} // namespace parlanote
