#pragma once

#include <QProcess>
#include <QString>

namespace parlanote::test {

// The title of the window that has the keyboard focus on the test desktop.
inline QString activeWindowName() {
    QProcess xdotool;
    xdotool.start("xdotool", {"getactivewindow", "getwindowname"});
    xdotool.waitForFinished(5000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

} // namespace parlanote::test
