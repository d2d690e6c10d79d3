#pragma once

#include <QtGlobal>

namespace parlanote::X11KeyTable {

// The stored key encoding (virtual key codes of the US layout) in X11 terms: keysyms, and modifier masks
// where Option is Alt (Mod1), Command is Super (Mod4), Control is Control and Shift is Shift.
unsigned long keysymForKeyCode(int keyCode); // 0 when there is none
// The keysym that types a character: Latin-1 ones by their code point, every other one by 0x1000000 plus
// it; a line break is Return.
unsigned long keysymForCharacter(char32_t character);
int keyCodeForKeysym(unsigned long keysym);  // -1 when there is none
unsigned int x11Mask(quint32 carbonModifiers);
// The event flag of a modifier key (Shift 0x20000, Control 0x40000, Option 0x80000, Command 0x100000), or 0.
quint64 modifierFlagForKeysym(unsigned long keysym);

} // namespace parlanote::X11KeyTable
