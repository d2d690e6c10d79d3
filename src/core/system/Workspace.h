#pragma once

#include "core/support/ScopedHandle.h"

#include <QUrl>
#include <functional>
#include <optional>

namespace parlanote {

// The desktop's workspace services.
class Workspace {
public:
    virtual ~Workspace() = default;
    // Opens the URL with the user's default handler (a web page in the browser); false when nothing
    // could open it.
    virtual bool openURL(const QUrl& url) = 0;
    // A stable name for the application of a process (its executable's name), or empty.
    virtual QString applicationIdentity(qint64 processId) = 0;
    // Calls handler on the main thread each time the computer wakes from sleep, until the subscription
    // ends.
    virtual Subscription observeWake(std::function<void()> handler) = 0;
    // The desktop's colour scheme preference: dark (true), light (false), or none known (yet).
    virtual std::optional<bool> prefersDarkAppearance() = 0;
    // Told on the main thread when the preference became known or changed.
    std::function<void()> onAppearanceChanged;
    // Whether the desktop has a sound settings tool, and opening it (false when none started).
    virtual bool hasSoundSettings() = 0;
    virtual bool openSoundSettings() = 0;
};

} // namespace parlanote
