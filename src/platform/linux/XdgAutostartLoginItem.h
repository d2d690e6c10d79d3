#pragma once

#include "core/system/LoginItemService.h"

#include <QString>

namespace parlanote {

// Launch at login through an XDG autostart entry: "parlanote.desktop" in the user's autostart folder,
// starting the given executable.
class XdgAutostartLoginItem final : public LoginItemService {
public:
    // The user's entry, starting the running executable.
    XdgAutostartLoginItem();
    XdgAutostartLoginItem(QString entryPath, QString executable);

    void registerApplication() override;
    void unregisterApplication() override;
    bool isEnabled() override;

    const QString& entryPath() const { return m_entryPath; }
    // False for an executable inside a CMake build folder: a build is no program to start at login.
    static bool isInstalled(const QString& executable);

private:
    QString m_entryPath;
    QString m_executable;
};

} // namespace parlanote
