/*
 * Registers the dictation shortcut in one of two ways and turns its presses and releases into
 * queued requests. A shortcut with a key code goes through HotKeyRegistrar, whose press and
 * release handlers are installed once and forward events for the one fixed hot key id; a shortcut
 * of modifiers alone is watched through KeyEventMonitor, where a flags-changed monitor detects the
 * press and a second monitor, installed for each hold, detects the release. Both paths end in
 * announcePress and requestRelease, which post onToggleRequest and onReleaseRequest to the main
 * queue and check suspended only when they run. registerShortcut first clears whatever was
 * registered before; failures are printed and kept as the last error.
 */
#include "core/hotkey/HotkeyManager.h"

#include "core/support/Logger.h"
#include "core/support/MainQueue.h"
#include "core/support/NotificationCenter.h"
#include "core/system/KeyEventMonitor.h"

#include <QCoreApplication>
#include <QPointer>

namespace parlanote {

QString HotkeyManager::HotkeyError::description() const {
    // Modifier-only registration and unreadable events record -1 as the status.
    const QString status = QString::number(m_status);
    switch (m_kind) {
    case Kind::installHandlerFailed:
        return QCoreApplication::translate("parlanote::HotkeyManager",
                                           "Failed to install hotkey event handler (OSStatus: %1).")
            .arg(status);
    case Kind::registerFailed:
        return QCoreApplication::translate("parlanote::HotkeyManager", "Failed to register hotkey (OSStatus: %1).")
            .arg(status);
    case Kind::unregisterFailed:
        return QCoreApplication::translate("parlanote::HotkeyManager", "Failed to unregister hotkey (OSStatus: %1).")
            .arg(status);
    case Kind::eventParameterReadFailed:
        return QCoreApplication::translate("parlanote::HotkeyManager",
                                           "Failed to read hotkey event payload (OSStatus: %1).")
            .arg(status);
    }
    return {};
}

HotkeyManager::HotkeyManager(HotKeyRegistrar& registrar, KeyEventMonitor& monitor, NotificationCenter& notifications,
                             QObject* parent)
    : QObject(parent)
    , m_registrar(registrar)
    , m_monitor(monitor)
    , m_notifications(notifications) {}

// The handler is installed once and removed only here, after the hot key itself.
HotkeyManager::~HotkeyManager() {
    unregister();
    if (m_handlerInstalled)
        m_registrar.removeHandler();
}

// Bits other than the four listed are dropped: flags with the Control and Shift bits give 4096 |
// 512 = 4608.
quint32 HotkeyManager::cocoaToCarbonModifiers(quint64 flags) {
    quint32 carbon = 0;
    if (flags & 0x40000)
        carbon |= 4096; // Control
    if (flags & 0x80000)
        carbon |= 2048; // Option
    if (flags & 0x20000)
        carbon |= 512; // Shift
    if (flags & 0x100000)
        carbon |= 256; // Command
    return carbon;
}

bool HotkeyManager::registerShortcut(int keyCode, int modifiers) {
    // The previous shortcut's monitors and hot key go first, so switching between the two kinds
    // never leaves both active; a failed unregister is recorded but registration goes on.
    removeModifierMonitors();
    if (m_hotKeyRegistered) {
        m_hotKeyRegistered = false;
        if (const int status = m_registrar.unregisterHotKey())
            setError({HotkeyError::Kind::unregisterFailed, status});
    }
    // A key code of -1 marks a modifier-only shortcut.
    if (keyCode != -1)
        return registerKeyShortcut(quint32(keyCode), quint32(modifiers));
    return registerModifierOnlyShortcut(quint32(modifiers));
}

void HotkeyManager::unregister() {
    removeModifierMonitors();
    if (m_hotKeyRegistered) {
        m_hotKeyRegistered = false;
        if (const int status = m_registrar.unregisterHotKey())
            setError({HotkeyError::Kind::unregisterFailed, status});
    }
}

bool HotkeyManager::registerKeyShortcut(quint32 keyCode, quint32 modifiers) {
    if (!m_handlerInstalled) {
        // The callbacks hold a QPointer, so an event arriving after destruction does nothing.
        QPointer<HotkeyManager> self(this);
        const int status = m_registrar.installHandler([self](std::optional<HotKeyRegistrar::HotKeyID> id) {
            if (self)
                self->handleHotKeyEvent(id);
        });
        // On failure m_handlerInstalled stays false and no release handler is set, so the next
        // registration tries the install again.
        if (status != 0) {
            setError({HotkeyError::Kind::installHandlerFailed, status});
            return false;
        }
        m_registrar.installReleaseHandler([self](HotKeyRegistrar::HotKeyID id) {
            if (self)
                self->handleHotKeyRelease(id);
        });
        m_handlerInstalled = true;
    }
    // The signature and id are fixed, so one hot key is registered at a time; handleHotKeyEvent
    // and handleHotKeyRelease compare against the same pair.
    if (const int status = m_registrar.registerHotKey(keyCode, modifiers, {hotKeySignature, hotKeyID})) {
        setError({HotkeyError::Kind::registerFailed, status});
        return false;
    }
    m_hotKeyRegistered = true;
    m_lastError.reset();
    return true;
}

bool HotkeyManager::registerModifierOnlyShortcut(quint32 modifiers) {
    // No modifiers returns false without recording an error.
    if (modifiers == 0)
        return false;
    // Keeps only the bits in carbonModifierMask.
    m_watchedModifiers = modifiers & carbonModifierMask;
    m_holdActive = false;
    QPointer<HotkeyManager> self(this);
    m_flagsMonitor = m_monitor.install(KeyEventMonitor::flagsChangedMask, [self](const KeyEvent& event) {
        if (self)
            self->handleFlagsChanged(event);
    });
    // Where no key can be watched (a Wayland session), a modifier held alone is never seen.
    if (!m_flagsMonitor) {
        m_watchedModifiers = 0;
        setError({HotkeyError::Kind::registerFailed, -1});
        return false;
    }
    m_lastError.reset();
    return true;
}

void HotkeyManager::removeModifierMonitors() {
    // std::exchange takes the handle and empties the member in one step.
    if (m_flagsMonitor)
        m_monitor.remove(*std::exchange(m_flagsMonitor, std::nullopt));
    tearDownReleaseMonitor();
    m_holdActive = false;
    m_watchedModifiers = 0;
}

void HotkeyManager::tearDownReleaseMonitor() {
    if (m_releaseMonitor)
        m_monitor.remove(*std::exchange(m_releaseMonitor, std::nullopt));
}

void HotkeyManager::handleHotKeyEvent(std::optional<HotKeyRegistrar::HotKeyID> id) {
    // No id means the registrar could not read the event's payload.
    if (!id) {
        setError({HotkeyError::Kind::eventParameterReadFailed, -1});
        return;
    }
    if (*id == HotKeyRegistrar::HotKeyID{hotKeySignature, hotKeyID})
        announcePress();
}

void HotkeyManager::handleHotKeyRelease(HotKeyRegistrar::HotKeyID id) {
    // releaseEndsDictation gates only key-code releases; handleRelease calls requestRelease
    // without this check.
    if (releaseEndsDictation && id == HotKeyRegistrar::HotKeyID{hotKeySignature, hotKeyID})
        requestRelease();
}

// The notification goes out even while suspended; only the request is withheld. The request runs after
// the current event has been handled.
void HotkeyManager::announcePress() {
    m_notifications.post(NotificationCenter::hotkeyPressed);
    MainQueue::post(this, [this] {
        if (!suspended && onToggleRequest)
            onToggleRequest();
    });
}

void HotkeyManager::handleFlagsChanged(const KeyEvent& event) {
    if (m_watchedModifiers == 0)
        return;
    const quint32 down = cocoaToCarbonModifiers(event.modifierFlags);
    // With Command and Option watched (256 | 2048 = 2304), pressing Command alone gives 256 and is
    // ignored; adding Option gives 2304 and starts the hold. Extra modifiers do not prevent it,
    // and m_holdActive ignores further flag changes while held.
    if ((down & m_watchedModifiers) != m_watchedModifiers || m_holdActive)
        return;
    m_holdActive = true;
    announcePress();
    // Any earlier release monitor is removed so only one watches at a time.
    tearDownReleaseMonitor();
    QPointer<HotkeyManager> self(this);
    m_releaseMonitor = m_monitor.install(KeyEventMonitor::keyUpMask | KeyEventMonitor::flagsChangedMask,
                                         [self](const KeyEvent& released) {
                                             if (self)
                                                 self->handleRelease(released);
                                         });
}

void HotkeyManager::handleRelease(const KeyEvent& event) {
    if (!m_holdActive)
        return;
    const quint32 down = cocoaToCarbonModifiers(event.modifierFlags);
    // Releasing any one watched modifier ends the hold; while all are still down, nothing happens.
    if ((down & m_watchedModifiers) == m_watchedModifiers)
        return;
    m_holdActive = false;
    tearDownReleaseMonitor();
    requestRelease();
}

// Queued like the toggle request, so that a quick tap still reaches the flow in order.
void HotkeyManager::requestRelease() {
    MainQueue::post(this, [this] {
        if (!suspended && onReleaseRequest)
            onReleaseRequest();
    });
}

void HotkeyManager::setError(HotkeyError error) {
    // The diagnostic is printed before the error replaces the previous one.
    printDiagnostic(QStringLiteral("HotkeyManager error: ") + error.description());
    m_lastError = std::move(error);
}

} // namespace parlanote
