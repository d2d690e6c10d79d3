#pragma once

#include "core/support/RawValue.h"

#include <QString>
#include <QStringList>

namespace parlanote {

// How the text gets into a window once it is on the clipboard: the chord that pastes there, or typing it
// key by key where no chord works.
enum class PasteKeys { ctrlV, ctrlShiftV, shiftInsert, typeText };

template <>
struct EnumCases<PasteKeys> {
    static constexpr EnumCase<PasteKeys> all[] = {{PasteKeys::ctrlV, "ctrl+v"},
                                                  {PasteKeys::ctrlShiftV, "ctrl+shift+v"},
                                                  {PasteKeys::shiftInsert, "shift+insert"},
                                                  {PasteKeys::typeText, "type"}};
};

// The window that is about to receive a dictation, described just before the text goes in: the names its
// application goes by (lower case: the window class and instance, the Wayland app id, the executable's
// name), and where the focused element is on the accessibility bus, its role ("text", "terminal",
// "password text").
struct PasteTarget {
    QStringList applicationNames;
    qint64 processId = 0;
    QString role;

    // The name settings remember it by: the first one, the window system's.
    QString applicationId() const { return applicationNames.value(0); }
    bool isPasswordField() const { return role == u"password text"; }
};

namespace PasteKeysTable {

// The keys that paste in the target's application: Ctrl+Shift+V in terminals (known by name, or by the
// accessibility role "terminal"), Shift+Insert where only the primary selection is pasted (xterm, urxvt),
// Ctrl+V everywhere else.
PasteKeys keysFor(const PasteTarget& target);
// Whether Shift+Insert pastes the primary selection there, so the text must be put there as well.
bool pastesPrimarySelection(PasteKeys keys);
// The keys as the user reads them: "Ctrl+Shift+V", or "Type the text".
QString label(PasteKeys keys);

} // namespace PasteKeysTable

} // namespace parlanote
