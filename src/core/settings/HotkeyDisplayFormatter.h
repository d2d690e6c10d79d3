#pragma once

#include <QString>
#include <QStringList>

namespace parlanote {

// Renders a stored shortcut (virtual key code, Carbon modifier bits) as the names of its modifiers and
// key, as one text ("Alt+Space") or as parts for drawing each as its own key cap.
class HotkeyDisplayFormatter {
public:
    struct Parts {
        QStringList modifiers; // names, in the order Ctrl, Alt, Shift, Super
        QString key;
        bool operator==(const Parts&) const = default;
    };

    static Parts split(quint32 modifiers, quint32 keyCode);
    static QString formatted(quint32 modifiers, quint32 keyCode);
    // As stored in the settings: a key code of -1 is a modifier-only shortcut ("Alt"), "—" when none.
    static QString combined(qint64 modifiers, qint64 keyCode);
};

// The name of a key by its virtual key code on the US layout; "Key <code>" for codes without a name.
QString keyName(quint32 keyCode);

} // namespace parlanote
