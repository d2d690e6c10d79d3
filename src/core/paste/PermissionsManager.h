#pragma once

#include "core/support/Lifetime.h"
#include "core/support/ScopedHandle.h"
#include "core/system/MicrophoneAuthorizer.h"

#include <QObject>
#include <QUrl>
#include <optional>

namespace parlanote {

class AccessibilityService;
class Clock;
class KeySynthesizer;

// Read-only view of the two permissions, for the views.
class PermissionsObserving {
public:
    virtual ~PermissionsObserving() = default;
    virtual bool microphoneGranted() const = 0;
    virtual bool accessibilityGranted() const = 0;
};

// The one place that knows the microphone and accessibility permissions, publishes both, and can send
// the user to the accessibility settings and poll (every 2 s) until access is there. Main thread.
//
// On this desktop "accessibility granted" means text can be delivered into other applications at all
// (synthesised keys reach them). Direct insertion through the accessibility bus is a separate state the
// user may switch on: without it the text goes through the clipboard and the paste chord.
class PermissionsManager : public QObject, public PermissionsObserving {
    Q_OBJECT

public:
    static constexpr auto pollInterval = std::chrono::milliseconds(2000);

    PermissionsManager(AccessibilityService& accessibility, KeySynthesizer& keys, MicrophoneAuthorizer& microphone,
                       Clock& clock, QObject* parent = nullptr);

    bool microphoneGranted() const override { return m_microphoneStatus == MicrophoneAuthorizer::Status::authorized; }
    bool accessibilityGranted() const override { return m_accessibilityGranted; }
    // The accessibility bus is on: text fields can take the text directly, with read-back.
    bool directInsertionAvailable() const { return m_directInsertionAvailable; }
    MicrophoneAuthorizer::Status microphoneStatus() const { return m_microphoneStatus; }

    // Re-reads both accessibility states.
    void checkAccessibility();
    // Switches the accessibility bus on; only ever on the user's request. Returns the new state.
    bool enableDirectInsertion();
    // The user asked for the microphone: the platform may try to make it usable (start the sound server).
    void requestMicrophone();
    // Re-reads the microphone's state, asking nothing.
    void checkMicrophone();
    void startAccessibilityPolling();
    bool isPolling() const { return m_polling; }

signals:
    void accessibilityGrantedChanged();
    void directInsertionAvailableChanged();
    void microphoneStatusChanged();

private:
    void schedulePoll();
    void setMicrophoneStatus(MicrophoneAuthorizer::Status status);
    QCoro::Task<void> requestMicrophoneAccess();

    AccessibilityService& m_accessibility;
    KeySynthesizer& m_keys;
    MicrophoneAuthorizer& m_microphone;
    Clock& m_clock;
    MicrophoneAuthorizer::Status m_microphoneStatus;
    bool m_accessibilityGranted = false;
    bool m_directInsertionAvailable = false;
    bool m_polling = false;
    ScheduleHandle m_poll;
    Lifetime m_lifetime;
};

} // namespace parlanote
