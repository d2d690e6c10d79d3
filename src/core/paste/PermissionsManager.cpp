/*
 * Tracks three permission states: the microphone status, whether synthesised keys are available,
 * and whether the accessibility bus is on. Each re-read emits its change signal only when the
 * value differs. Accessibility is re-read on demand or by a self-rescheduling timer that stops
 * once keys are available. The microphone request runs as a detached coroutine that writes its
 * result back only if the manager still exists.
 */
#include "core/paste/PermissionsManager.h"

#include "core/support/Clock.h"
#include "core/support/Detached.h"
#include "core/support/Logger.h"
#include "core/system/AccessibilityService.h"
#include "core/system/KeySynthesizer.h"

namespace parlanote {

PermissionsManager::PermissionsManager(AccessibilityService& accessibility, KeySynthesizer& keys,
                                       MicrophoneAuthorizer& microphone, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_accessibility(accessibility)
    , m_keys(keys)
    , m_microphone(microphone)
    , m_clock(clock)
    , m_microphoneStatus(microphone.status())
    , m_accessibilityGranted(keys.isAvailable())
    , m_directInsertionAvailable(accessibility.isEnabled()) {}

void PermissionsManager::checkAccessibility() {
    const bool direct = m_accessibility.isEnabled();
    // std::exchange stores the new value and returns the old one, so the signal fires only on a
    // real change.
    if (std::exchange(m_directInsertionAvailable, direct) != direct)
        emit directInsertionAvailableChanged();
    const bool granted = m_keys.isAvailable();
    if (std::exchange(m_accessibilityGranted, granted) != granted)
        emit accessibilityGrantedChanged();
    // Polling ends as soon as key access is granted, even if direct insertion is still off.
    if (granted) {
        m_poll.cancel();
        m_polling = false;
    }
}

bool PermissionsManager::enableDirectInsertion() {
    m_accessibility.enable();
    checkAccessibility();
    Logger(LogCategory::App)
        .info(QStringLiteral("direct_insertion_enabled ok=%1").arg(m_directInsertionAvailable ? "yes" : "no"));
    return m_directInsertionAvailable;
}

void PermissionsManager::startAccessibilityPolling() {
    if (!m_polling) {
        m_polling = true;
        schedulePoll();
    }
    // Checks right after scheduling: if access is already there, this cancels the poll that was
    // just scheduled.
    checkAccessibility();
}

void PermissionsManager::schedulePoll() {
    m_poll = m_clock.schedule(pollInterval, [this] {
        checkAccessibility();
        // checkAccessibility clears m_polling once access is granted, so the chain of polls ends
        // here.
        if (m_polling)
            schedulePoll();
    });
}

// There is no prompt on this desktop: the status is whatever the sound server says now.
void PermissionsManager::requestMicrophone() {
    startDetached(requestMicrophoneAccess(), LogCategory::App, QStringLiteral("microphone_request"));
}

QCoro::Task<void> PermissionsManager::requestMicrophoneAccess() {
    const Lifetime::Watch watch = m_lifetime.watch();
    const MicrophoneAuthorizer::Status status = co_await m_microphone.requestAccess();
    // The await can outlive the manager; the watch keeps the result from reaching a destroyed
    // object.
    if (watch.alive())
        setMicrophoneStatus(status);
}

void PermissionsManager::checkMicrophone() {
    setMicrophoneStatus(m_microphone.status());
}

void PermissionsManager::setMicrophoneStatus(MicrophoneAuthorizer::Status status) {
    if (std::exchange(m_microphoneStatus, status) != status)
        emit microphoneStatusChanged();
}

} // namespace parlanote
