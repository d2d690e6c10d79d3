#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>

namespace parlanote::test {

// The title of the window that has the keyboard focus on the test desktop.
inline QString activeWindowName() {
    QProcess xdotool;
    xdotool.start("xdotool", {"getactivewindow", "getwindowname"});
    xdotool.waitForFinished(5000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

// On the Wayland test desktop (sway): every application window in sway's tree, in its order.
inline QList<QJsonObject> waylandWindowNodes() {
    QProcess swaymsg;
    swaymsg.start("swaymsg", {"-t", "get_tree", "-r"});
    swaymsg.waitForFinished(5000);
    QList<QJsonObject> windows;
    std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& node) {
        if (node.contains("app_id"))
            windows << node;
        for (const char* children : {"nodes", "floating_nodes"})
            for (const QJsonValue& child : node.value(children).toArray())
                walk(child.toObject());
    };
    walk(QJsonDocument::fromJson(swaymsg.readAllStandardOutput()).object());
    return windows;
}

inline QString waylandWindowName(const QJsonObject& node) {
    return node.value("name").toString() + "|" + node.value("app_id").toString();
}

// "title|app_id" of every application window there.
inline QStringList waylandWindows() {
    QStringList windows;
    for (const QJsonObject& node : waylandWindowNodes())
        windows << waylandWindowName(node);
    return windows;
}

// Where sway shows the window with this title there (layout coordinates); none when it does not.
inline std::optional<QRect> waylandWindowFrame(const QString& title) {
    for (const QJsonObject& node : waylandWindowNodes()) {
        if (node.value("name").toString() != title)
            continue;
        const QJsonObject rect = node.value("rect").toObject();
        return QRect(rect.value("x").toInt(), rect.value("y").toInt(), rect.value("width").toInt(),
                     rect.value("height").toInt());
    }
    return std::nullopt;
}

// The window with the keyboard focus there; empty when none has it.
inline QString focusedWaylandWindow() {
    for (const QJsonObject& node : waylandWindowNodes())
        if (node.value("focused").toBool())
            return waylandWindowName(node);
    return {};
}

// Where an XEmbed tray (trayer) embedded an application's tray icon: Qt does not know it, the window tree
// does (the embedded window carries the application's name as its class).
inline std::optional<QRect> embeddedTrayIcon(const QString& applicationName) {
    QProcess tree;
    tree.start("xwininfo", {"-root", "-tree"});
    tree.waitForFinished(5000);
    const QRegularExpression line(
        QStringLiteral("\\(\"%1\" \"[^\"]*\"\\)\\s+(\\d+)x(\\d+)\\+\\S+\\s+\\+(\\d+)\\+(\\d+)").arg(applicationName),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& text : QString::fromUtf8(tree.readAllStandardOutput()).split('\n')) {
        const auto match = line.match(text);
        // Its other windows (the panel, the overlays) are larger than a tray icon.
        const int width = match.captured(1).toInt();
        const int height = match.captured(2).toInt();
        if (match.hasMatch() && width > 1 && std::max(width, height) <= 32)
            return QRect(match.captured(3).toInt(), match.captured(4).toInt(), width, height);
    }
    return std::nullopt;
}

// The on-screen frame of the visible window with exactly this title.
inline std::optional<QRect> windowFrame(const QString& title) {
    QProcess search;
    search.start("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$", "getwindowgeometry", "--shell"});
    search.waitForFinished(5000);
    QRect frame;
    for (const QString& line : QString::fromUtf8(search.readAllStandardOutput()).split('\n')) {
        const QString value = line.section('=', 1);
        if (line.startsWith("X="))
            frame.moveLeft(value.toInt());
        else if (line.startsWith("Y="))
            frame.moveTop(value.toInt());
        else if (line.startsWith("WIDTH="))
            frame.setWidth(value.toInt());
        else if (line.startsWith("HEIGHT="))
            frame.setHeight(value.toInt());
    }
    return frame.isValid() ? std::optional(frame) : std::nullopt;
}

} // namespace parlanote::test
