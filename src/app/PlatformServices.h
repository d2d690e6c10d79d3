#pragma once

#include "core/paste/PermissionsManager.h"
#include "core/support/SystemClock.h"
#include "platform/linux/AtspiAccessibilityService.h"
#include "platform/linux/CompiledBundleInfo.h"
#include "platform/linux/DesktopSession.h"
#include "platform/linux/DesktopWorkspace.h"
#include "platform/linux/FfmpegAudio.h"
#include "platform/linux/MprisMediaPlayers.h"
#include "platform/linux/PulseAudioInput.h"
#include "platform/linux/QtHttpTransport.h"
#include "platform/linux/SettingsUserDefaults.h"
#include "platform/linux/X11Display.h"
#include "platform/linux/XdgAppPaths.h"

namespace parlanote {

// What this computer offers the rest, made once at start in this order: time, the stored preferences and
// folders, the network, the display and its session (shortcuts, keys, clipboard), the accessibility bus,
// sound and media players, and what the desktop allows of them. Main thread.
struct PlatformServices {
    PlatformServices();

    SystemClock clock;
    SettingsUserDefaults defaults;
    CompiledBundleInfo bundle;
    XdgAppPaths paths;
    DesktopWorkspace workspace;
    QtHttpTransport transport{clock};
    X11Display display;
    DesktopSession desktop;
    AtspiAccessibilityService accessibility;
    PulseAudioInput audioInput;
    PulseMicrophoneAuthorizer microphone{audioInput};
    FfmpegAudioFactory audioFactory;
    MprisMediaPlayers mediaPlayers;
    PermissionsManager permissions;

    bool isWayland() const { return desktop.session() == DesktopSession::Session::wayland; }
};

} // namespace parlanote
