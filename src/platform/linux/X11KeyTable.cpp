#include "platform/linux/X11KeyTable.h"

#include <X11/X.h>
#include <X11/keysym.h>
#include <array>
#include <utility>

namespace parlanote::X11KeyTable {

namespace {

// clang-format off
constexpr std::pair<int, unsigned long> table[] = {
    {0, XK_a}, {1, XK_s}, {2, XK_d}, {3, XK_f}, {4, XK_h}, {5, XK_g}, {6, XK_z}, {7, XK_x}, {8, XK_c}, {9, XK_v},
    {11, XK_b}, {12, XK_q}, {13, XK_w}, {14, XK_e}, {15, XK_r}, {16, XK_y}, {17, XK_t},
    {18, XK_1}, {19, XK_2}, {20, XK_3}, {21, XK_4}, {22, XK_6}, {23, XK_5}, {24, XK_equal}, {25, XK_9},
    {26, XK_7}, {27, XK_minus}, {28, XK_8}, {29, XK_0}, {30, XK_bracketright}, {31, XK_o}, {32, XK_u},
    {33, XK_bracketleft}, {34, XK_i}, {35, XK_p}, {36, XK_Return}, {37, XK_l}, {38, XK_j}, {39, XK_apostrophe},
    {40, XK_k}, {41, XK_semicolon}, {42, XK_backslash}, {43, XK_comma}, {44, XK_slash}, {45, XK_n}, {46, XK_m},
    {47, XK_period}, {48, XK_Tab}, {49, XK_space}, {50, XK_grave}, {51, XK_BackSpace}, {53, XK_Escape},
    {54, XK_Super_R}, {55, XK_Super_L}, {56, XK_Shift_L}, {57, XK_Caps_Lock}, {58, XK_Alt_L}, {59, XK_Control_L},
    {60, XK_Shift_R}, {61, XK_Alt_R}, {62, XK_Control_R},
    {96, XK_F5}, {97, XK_F6}, {98, XK_F7}, {99, XK_F3}, {100, XK_F8}, {101, XK_F9}, {109, XK_F10},
    {123, XK_Left}, {124, XK_Right}, {125, XK_Down}, {126, XK_Up},
};
// clang-format on

} // namespace

unsigned long keysymForKeyCode(int keyCode) {
    for (const auto& [code, keysym] : table) {
        if (code == keyCode)
            return keysym;
    }
    return 0;
}

int keyCodeForKeysym(unsigned long keysym) {
    // Upper-case letters and the like share the key of their lower-case keysym.
    const unsigned long lower = (keysym >= XK_A && keysym <= XK_Z) ? keysym + (XK_a - XK_A) : keysym;
    for (const auto& [code, entry] : table) {
        if (entry == lower)
            return code;
    }
    return -1;
}

unsigned int x11Mask(quint32 carbonModifiers) {
    unsigned int mask = 0;
    if (carbonModifiers & 256)
        mask |= Mod4Mask; // Command → Super
    if (carbonModifiers & 512)
        mask |= ShiftMask;
    if (carbonModifiers & 2048)
        mask |= Mod1Mask; // Option → Alt
    if (carbonModifiers & 4096)
        mask |= ControlMask;
    return mask;
}

quint64 modifierFlagForKeysym(unsigned long keysym) {
    switch (keysym) {
    case XK_Shift_L:
    case XK_Shift_R:
        return 0x20000;
    case XK_Control_L:
    case XK_Control_R:
        return 0x40000;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
        return 0x80000;
    case XK_Super_L:
    case XK_Super_R:
        return 0x100000;
    default:
        return 0;
    }
}

unsigned long keysymForCharacter(char32_t character) {
    if (character == U'\n')
        return XK_Return;
    if (character == U'\t')
        return XK_Tab;
    if ((character >= 0x20 && character <= 0x7e) || (character >= 0xa0 && character <= 0xff))
        return character;
    return 0x1000000 | character;
}

} // namespace parlanote::X11KeyTable
