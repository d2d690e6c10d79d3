/*
 * Turns a stored shortcut's modifier bits and key code into display names. Modifier names come out
 * in a fixed Ctrl, Alt, Shift, Super order. The key name comes from a table of codes 0 to 53, a
 * table for the arrow codes 123 to 126, or else the form "Key N". The names are marked with
 * QT_TRANSLATE_NOOP only so they can be extracted, and they are translated when shown, in the
 * "parlanote::Keys" context.
 */
#include "core/settings/HotkeyDisplayFormatter.h"

#include <QCoreApplication>
#include <array>

namespace parlanote {

namespace {

// Pairs one modifier bit with its untranslated name.
struct ModifierName {
    quint32 carbonBit;
    const char* name;
};

// What the keys are called on a PC keyboard: Option is Alt here, Command the Super key.
constexpr std::array<ModifierName, 4> modifierOrder{{
    {0x1000, QT_TRANSLATE_NOOP("parlanote::Keys", "Ctrl")},
    {0x0800, QT_TRANSLATE_NOOP("parlanote::Keys", "Alt")},
    {0x0200, QT_TRANSLATE_NOOP("parlanote::Keys", "Shift")},
    {0x0100, QT_TRANSLATE_NOOP("parlanote::Keys", "Super")},
}};

// In the interface's language: a German keyboard says "Strg".
QString shown(const char* name) {
    // Uses the same context that QT_TRANSLATE_NOOP marked, so a translation is found; unmarked
    // names such as "A" have no translation and come back as they are.
    return QCoreApplication::translate("parlanote::Keys", name);
}

QStringList modifierNames(quint32 modifiers) {
    QStringList result;
    // The array order, not the bit order, decides the order of the names: 0x1200 gives "Ctrl",
    // "Shift". Bits not in the table are ignored.
    for (const ModifierName& entry : modifierOrder) {
        if (modifiers & entry.carbonBit)
            result.append(shown(entry.name));
    }
    return result;
}

// Key names for codes 0 to 53 on the US layout; empty where a code has no name.
// clang-format off
constexpr std::array<const char*, 54> namedKeys{
    /*  0– 9 */ "A", "S", "D", "F", "H", "G", "Z", "X", "C", "V",
    /* 10    */ "",
    /* 11–17 */ "B", "Q", "W", "E", "R", "Y", "T",
    /* 18–29 */ "1", "2", "3", "4", "6", "5", "=", "9", "7", "-", "8", "0",
    /* 30–35 */ "]", "O", "U", "[", "I", "P",
    /* 36    */ QT_TRANSLATE_NOOP("parlanote::Keys", "Return"),
    /* 37–47 */ "L", "J", "'", "K", ";", "\\", ",", "/", "N", "M", ".",
    /* 48–53 */ QT_TRANSLATE_NOOP("parlanote::Keys", "Tab"), QT_TRANSLATE_NOOP("parlanote::Keys", "Space"), "`", QT_TRANSLATE_NOOP("parlanote::Keys", "Delete"), "", QT_TRANSLATE_NOOP("parlanote::Keys", "Esc"),
};
// clang-format on

constexpr std::array<const char*, 4> arrowKeys{
    QT_TRANSLATE_NOOP("parlanote::Keys", "Left"), QT_TRANSLATE_NOOP("parlanote::Keys", "Right"),
    QT_TRANSLATE_NOOP("parlanote::Keys", "Down"), QT_TRANSLATE_NOOP("parlanote::Keys", "Up")}; // codes 123 to 126

} // namespace

QString keyName(quint32 keyCode) {
    // The size check comes first so the table is never read past code 53; the empty entries at
    // codes 10 and 52 fail the second test and fall through to "Key 10" and "Key 52".
    if (keyCode < namedKeys.size() && *namedKeys[keyCode])
        return shown(namedKeys[keyCode]);
    // The index is keyCode - 123: code 125 gives index 2, "Down".
    if (keyCode >= 123 && keyCode <= 126)
        return shown(arrowKeys[keyCode - 123]);
    // Any other code is shown by number: 200 gives "Key 200".
    return QCoreApplication::translate("parlanote::HotkeyDisplayFormatter", "Key %1").arg(keyCode);
}

HotkeyDisplayFormatter::Parts HotkeyDisplayFormatter::split(quint32 modifiers, quint32 keyCode) {
    return {modifierNames(modifiers), keyName(keyCode)};
}

QString HotkeyDisplayFormatter::formatted(quint32 modifiers, quint32 keyCode) {
    // The key name is appended after the modifiers: the 0x0800 bit with code 49 gives "Alt+Space".
    return (modifierNames(modifiers) << keyName(keyCode)).join(u'+');
}

QString HotkeyDisplayFormatter::combined(qint64 modifiers, qint64 keyCode) {
    // -1 means a modifier-only shortcut, so only the modifier names are joined; with no modifiers
    // either, an em dash is shown.
    if (keyCode == -1) {
        const QString joined = modifierNames(static_cast<quint32>(modifiers)).join(u'+');
        return joined.isEmpty() ? QStringLiteral("\u2014") : joined;
    }
    return formatted(static_cast<quint32>(modifiers), static_cast<quint32>(keyCode));
}

} // namespace parlanote
