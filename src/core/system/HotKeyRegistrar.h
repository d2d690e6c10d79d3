#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

namespace parlanote {

// System-wide hot keys: one key chord at a time, reported when pressed (never passed on to the focused
// application). Key codes and modifiers in the stored encoding (virtual key codes, Carbon modifier bits).
class HotKeyRegistrar {
public:
    struct HotKeyID {
        quint32 signature;
        quint32 id;
        bool operator==(const HotKeyID&) const = default;
    };
    // Called on the main thread for each press; nothing when the event's identifier could not be read.
    using PressedHandler = std::function<void(std::optional<HotKeyID>)>;
    using ReleasedHandler = std::function<void(HotKeyID)>;

    virtual ~HotKeyRegistrar() = default;
    // Each returns a status: 0 for success, otherwise a platform code.
    virtual int installHandler(PressedHandler handler) = 0;
    virtual void removeHandler() = 0;
    // Releases of the chord, where the platform reports them (a desktop portal does; key grabs here do
    // not, so a held chord there works as a toggle).
    virtual void installReleaseHandler(ReleasedHandler) {}
    virtual int registerHotKey(quint32 keyCode, quint32 modifiers, HotKeyID id) = 0;
    virtual int unregisterHotKey() = 0;
};

} // namespace parlanote
