/*
 * Chooses the paste keys for a target from fixed sets of lower-case names and from the
 * accessibility role, and names them for the user. keysFor walks the target's names in order, and
 * the first name found in either set decides. The role is consulted only when no name matches.
 * pastesPrimarySelection and label turn a chosen value into the clipboard option and the
 * user-facing text.
 */
#include "core/paste/PasteKeys.h"

#include <QCoreApplication>
#include <QSet>

namespace parlanote::PasteKeysTable {

namespace {

// Window classes, Wayland app ids and executables, in lower case.
const QSet<QString> ctrlShiftVTerminals{
    // VTE-based
    QStringLiteral("gnome-terminal"), QStringLiteral("gnome-terminal-server"), QStringLiteral("org.gnome.terminal"),
    QStringLiteral("xfce4-terminal"), QStringLiteral("lxterminal"), QStringLiteral("tilix"),
    QStringLiteral("com.gexperts.tilix"), QStringLiteral("terminator"), QStringLiteral("mate-terminal"),
    QStringLiteral("sakura"), QStringLiteral("guake"), QStringLiteral("tilda"), QStringLiteral("kgx"),
    QStringLiteral("org.gnome.console"), QStringLiteral("io.elementary.terminal"), QStringLiteral("deepin-terminal"),
    // Others
    QStringLiteral("konsole"), QStringLiteral("org.kde.konsole"), QStringLiteral("qterminal"), QStringLiteral("kitty"),
    QStringLiteral("alacritty"), QStringLiteral("org.alacritty"), QStringLiteral("wezterm"),
    QStringLiteral("wezterm-gui"), QStringLiteral("org.wezfurlong.wezterm"), QStringLiteral("foot"),
    QStringLiteral("footclient"), QStringLiteral("st"), QStringLiteral("st-256color"), QStringLiteral("terminology"),
    QStringLiteral("cool-retro-term"), QStringLiteral("ghostty"), QStringLiteral("com.mitchellh.ghostty")};

// Terminals that paste with Shift+Insert; for each name this set is checked before the
// Ctrl+Shift+V set.
const QSet<QString> primarySelectionTerminals{QStringLiteral("xterm"),        QStringLiteral("uxterm"),
                                              QStringLiteral("urxvt"),        QStringLiteral("rxvt"),
                                              QStringLiteral("rxvt-unicode"), QStringLiteral("urxvt256c")};

} // namespace

PasteKeys keysFor(const PasteTarget& target) {
    // Lookups are exact and case-sensitive, so the names must already be lower case.
    for (const QString& name : target.applicationNames) {
        if (primarySelectionTerminals.contains(name))
            return PasteKeys::shiftInsert;
        if (ctrlShiftVTerminals.contains(name))
            return PasteKeys::ctrlShiftV;
    }
    // Names ['editor'] with role 'terminal' give ctrlShiftV; an empty name list with role 'text'
    // gives ctrlV.
    return target.role == u"terminal" ? PasteKeys::ctrlShiftV : PasteKeys::ctrlV;
}

bool pastesPrimarySelection(PasteKeys keys) {
    return keys == PasteKeys::shiftInsert;
}

QString label(PasteKeys keys) {
    switch (keys) {
    case PasteKeys::ctrlV:
        return QCoreApplication::translate("parlanote::Keys", "Ctrl+V");
    case PasteKeys::ctrlShiftV:
        return QCoreApplication::translate("parlanote::Keys", "Ctrl+Shift+V");
    case PasteKeys::shiftInsert:
        return QCoreApplication::translate("parlanote::Keys", "Shift+Insert");
    case PasteKeys::typeText:
        // typeText is translated in a context of its own, separate from the chord labels.
        return QCoreApplication::translate("parlanote::PasteKeys", "Type the text");
    }
    // Reached only for a value outside the enumeration, which gets an empty label.
    return {};
}

} // namespace parlanote::PasteKeysTable
