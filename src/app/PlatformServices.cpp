/*
 * Constructs the desktop session and the permissions from members declared, and so built, before
 * them.
 */
#include "app/PlatformServices.h"

#include <QGuiApplication>

namespace parlanote {

PlatformServices::PlatformServices()
    : desktop(DesktopSession::detect(QGuiApplication::platformName()), display, paths.applicationDataDirectory())
    , permissions(accessibility, desktop.keys(), microphone, clock) {}

} // namespace parlanote
