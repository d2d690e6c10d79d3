/*
 * Fakes for each desktop service the app uses: hot keys, key monitoring, accessibility,
 * pasteboard, key synthesis, the active window, the workspace and microphone permission. Each one
 * answers from public fields the test sets, and records calls in counters or lists. Some also keep
 * the handlers they were given, so that the test can fire events (press, send, wake) as the
 * desktop would.
 */
#pragma once

#include "core/system/AccessibilityService.h"
#include "core/system/ActiveWindow.h"
#include "core/system/HotKeyRegistrar.h"
#include "core/system/KeyEventMonitor.h"
#include "core/system/KeySynthesizer.h"
#include "core/system/MicrophoneAuthorizer.h"
#include "core/system/Pasteboard.h"
#include "core/system/Workspace.h"

#include <QList>
#include <QMap>
#include <QStringList>

namespace parlanote::test {

// Fakes at the desktop boundary: they record what was asked of them and let tests play events.

class FakeHotKeyRegistrar final : public HotKeyRegistrar {
public:
    int installHandler(PressedHandler handler) override {
        ++handlerInstalls;
        // Only a zero status keeps the handler, so with a failing installStatus later presses
        // reach nothing.
        if (installStatus == 0)
            m_handler = std::move(handler);
        return installStatus;
    }
    void removeHandler() override { m_handler = nullptr; }
    void installReleaseHandler(ReleasedHandler handler) override { m_releaseHandler = std::move(handler); }
    int registerHotKey(quint32 keyCode, quint32 modifiers, HotKeyID id) override {
        // The id is kept even when registration fails, so pressRegistered still sends it;
        // registered changes only on a zero status.
        if (registerStatus == 0)
            registered = {{keyCode, modifiers}};
        m_id = id;
        return registerStatus;
    }
    int unregisterHotKey() override {
        // The binding is cleared whatever unregisterStatus says.
        registered.reset();
        return unregisterStatus;
    }
    void press(std::optional<HotKeyID> id) {
        // With no handler, because it was removed or refused, a press is dropped.
        if (m_handler)
            m_handler(id);
    }
    void pressRegistered() { press(m_id); }
    // Only where the platform reports releases (a desktop portal).
    void releaseRegistered() {
        if (m_releaseHandler)
            m_releaseHandler(m_id);
    }

    int installStatus = 0;
    int registerStatus = 0;
    int unregisterStatus = 0;
    int handlerInstalls = 0;
    std::optional<std::pair<quint32, quint32>> registered;

private:
    PressedHandler m_handler;
    ReleasedHandler m_releaseHandler;
    HotKeyID m_id{};
};

class FakeKeyEventMonitor final : public KeyEventMonitor {
public:
    std::optional<int> install(quint64 mask, std::function<void(const KeyEvent&)> handler) override {
        if (!canMonitor)
            return std::nullopt;
        // Tokens start at 1 and grow with each install; removed tokens are not handed out again.
        m_monitors.insert(++m_next, {mask, std::move(handler)});
        return m_next;
    }
    void remove(int token) override { m_monitors.remove(token); }
    // Delivers an event to every monitor whose mask takes it.
    void send(KeyEvent::Type type, quint64 flags, int keyCode = -1) {
        // Picks the one mask bit for the event's type. For example, a mask of
        // keyDownMask|keyUpMask takes keyDown and keyUp but not flagsChanged.
        const quint64 bit = type == KeyEvent::Type::keyDown ? keyDownMask
                            : type == KeyEvent::Type::keyUp ? keyUpMask
                                                            : flagsChangedMask;
        // Loops over a copy so that a handler may install or remove monitors. The contains check
        // skips a monitor removed earlier in this send, and one installed during it is not called.
        const auto monitors = m_monitors;
        for (auto it = monitors.begin(); it != monitors.end(); ++it)
            if ((it->first & bit) && m_monitors.contains(it.key()))
                it->second({type, flags, keyCode});
    }
    int count() const { return int(m_monitors.size()); }
    bool canMonitor = true; // false: a session where no key can be watched

private:
    QMap<int, std::pair<quint64, std::function<void(const KeyEvent&)>>> m_monitors;
    int m_next = 0;
};

// A focused element per script: none, one of a process, settable or not, accepting or refusing text.
class FakeAccessibilityService final : public AccessibilityService {
public:
    bool isEnabled() override { return enabled; }
    bool enable() override {
        ++enableRequests;
        // Every request is counted; enablable decides the answer and also becomes the new enabled
        // state.
        enabled = enablable;
        return enabled;
    }
    std::optional<FocusedElement> focusedElement(double) override {
        if (!hasFocus)
            return std::nullopt;
        // The fields give the element's process, role and application; the timeout argument is
        // ignored.
        return FocusedElement{processId, nullptr, role, applicationName};
    }
    bool isSelectedTextSettable(const FocusedElement&) override { return settable; }
    bool setSelectedText(const FocusedElement&, const QString& text) override {
        // The text is recorded even when refused, so tests see attempts as well as successes.
        written << text;
        return accepts;
    }
    std::optional<QChar> characterBeforeInsertion(const FocusedElement&) override { return before; }
    std::optional<QChar> before;
    bool enabled = true;
    bool enablable = true;
    int enableRequests = 0;
    bool hasFocus = true;
    qint64 processId = 4242;
    QString role = QStringLiteral("text");
    QString applicationName;
    bool settable = true;
    bool accepts = true;
    QStringList written;
};

class FakePasteboard final : public Pasteboard {
public:
    QCoro::Task<bool> setText(QString value, Options options) override {
        // A refusal leaves contents, lastOptions and writes as they were.
        if (refuses)
            co_return false;
        contents = value;
        lastOptions = options;
        ++writes;
        co_return true;
    }
    QString contents = QStringLiteral("what was there before");
    Options lastOptions;
    bool refuses = false;
    int writes = 0;
};

class FakeKeySynthesizer final : public KeySynthesizer {
public:
    bool isAvailable() const override { return available; }
    bool pasteChord(PasteKeys keys) override {
        ++chords;
        // Chords and typing share the works flag; each attempt is recorded whether or not it
        // works.
        sent << keys;
        return works;
    }
    bool typeText(const QString& text) override {
        typed << text;
        return works;
    }
    int chords = 0;
    QList<PasteKeys> sent;
    QStringList typed;
    bool available = true;
    bool works = true;
};

class FakeActiveWindow final : public ActiveWindow {
public:
    QCoro::Task<Identity> identify() override { co_return identity; }
    Identity identity;
};

class FakeWorkspace final : public Workspace {
public:
    bool openURL(const QUrl& url) override {
        opened << url;
        // Every URL counts as opened.
        return true;
    }
    // An unknown process id gives an empty string.
    QString applicationIdentity(qint64 processId) override { return identities.value(processId); }
    Subscription observeWake(std::function<void()> handler) override {
        const int id = ++m_nextWake;
        m_wakeHandlers.insert(id, std::move(handler));
        // The returned Subscription holds a callback that removes this handler by its id.
        return Subscription([this, id] { m_wakeHandlers.remove(id); });
    }
    std::optional<bool> prefersDarkAppearance() override { return prefersDark; }
    bool hasSoundSettings() override { return soundSettings; }
    bool openSoundSettings() override {
        ++soundSettingsOpened;
        // Each attempt is counted, and it succeeds exactly when soundSettings is set.
        return soundSettings;
    }
    void wake() {
        // Iterates a copy, so a handler that ends a subscription does not disturb the loop; each
        // handler present at the start is called.
        for (const auto& handler : QMap(m_wakeHandlers))
            handler();
    }
    QList<QUrl> opened;
    QMap<qint64, QString> identities;
    std::optional<bool> prefersDark;
    bool soundSettings = true;
    int soundSettingsOpened = 0;

private:
    QMap<int, std::function<void()>> m_wakeHandlers;
    int m_nextWake = 0;
};

class FakeMicrophone final : public MicrophoneAuthorizer {
public:
    Status status() override { return current; }
    // What the user's request brings: the microphone, or nothing.
    QCoro::Task<Status> requestAccess() override {
        ++requests;
        // Without grantOnRequest, the request returns the current status unchanged.
        if (grantOnRequest)
            current = Status::authorized;
        co_return current;
    }
    Status current = Status::authorized;
    bool grantOnRequest = false;
    int requests = 0;
};

} // namespace parlanote::test
