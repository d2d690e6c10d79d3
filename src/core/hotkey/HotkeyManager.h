#pragma once

#include "core/support/Error.h"
#include "core/system/HotKeyRegistrar.h"

#include <QObject>
#include <functional>
#include <optional>

namespace parlanote {

class KeyEventMonitor;
class NotificationCenter;
struct KeyEvent;

// Turns the global shortcut into requests for the dictation flow: a toggle request per press and, for a
// modifier-only shortcut (key code -1, e.g. Option held alone), a release request when it is let go.
// Every accepted press is also announced as "io.parlanote.hotkeyPressed", even while suspended. Main thread.
class HotkeyManager : public QObject {
    Q_OBJECT

public:
    class HotkeyError : public Error {
    public:
        enum class Kind { installHandlerFailed, registerFailed, unregisterFailed, eventParameterReadFailed };
        HotkeyError(Kind kind, int status)
            : m_kind(kind)
            , m_status(status) {}
        Kind kind() const { return m_kind; }
        int status() const { return m_status; }
        QString typeName() const override { return QStringLiteral("HotkeyError"); }
        QString description() const override;
        bool operator==(const HotkeyError& other) const { return m_kind == other.m_kind && m_status == other.m_status; }

    private:
        Kind m_kind;
        int m_status;
    };

    static constexpr quint32 hotKeySignature = 0x504C4E54; // 'PLNT'
    static constexpr quint32 hotKeyID = 1;
    static constexpr quint32 carbonModifierMask = 6912;

    HotkeyManager(HotKeyRegistrar& registrar, KeyEventMonitor& monitor, NotificationCenter& notifications,
                  QObject* parent = nullptr);
    ~HotkeyManager() override;

    // True when the shortcut is active; a failure is kept in lastError (and printed).
    bool registerShortcut(int keyCode, int modifiers);
    void unregister();

    std::function<void()> onToggleRequest;
    std::function<void()> onReleaseRequest;
    bool suspended = false;
    // In hold mode a release of a key chord, where the registrar reports one, ends the dictation as
    // letting go of a held modifier does.
    bool releaseEndsDictation = false;
    const std::optional<HotkeyError>& lastError() const { return m_lastError; }
    bool holdActive() const { return m_holdActive; }

    // Event modifier flags to Carbon bits; other flags are ignored.
    static quint32 cocoaToCarbonModifiers(quint64 flags);

private:
    bool registerKeyShortcut(quint32 keyCode, quint32 modifiers);
    bool registerModifierOnlyShortcut(quint32 modifiers);
    void removeModifierMonitors();
    void tearDownReleaseMonitor();
    void handleHotKeyEvent(std::optional<HotKeyRegistrar::HotKeyID> id);
    void handleHotKeyRelease(HotKeyRegistrar::HotKeyID id);
    void requestRelease();
    void handleFlagsChanged(const KeyEvent& event);
    void handleRelease(const KeyEvent& event);
    void announcePress();
    void setError(HotkeyError error);

    HotKeyRegistrar& m_registrar;
    KeyEventMonitor& m_monitor;
    NotificationCenter& m_notifications;
    std::optional<HotkeyError> m_lastError;
    bool m_handlerInstalled = false;
    bool m_hotKeyRegistered = false;
    quint32 m_watchedModifiers = 0;
    std::optional<int> m_flagsMonitor;
    std::optional<int> m_releaseMonitor;
    bool m_holdActive = false;
};

} // namespace parlanote
