#pragma once

#include "core/support/RawValue.h"

namespace parlanote {

// How the text reached the focused application. Only directInsert is a confirmed insertion; the others
// pasted it from the clipboard without confirmation.
enum class PasteResult { directInsert, clipboard, noFocusedElement, clipboardUnverified };

template <>
struct EnumCases<PasteResult> {
    static constexpr EnumCase<PasteResult> all[] = {{PasteResult::directInsert, "directInsert"},
                                                    {PasteResult::clipboard, "clipboard"},
                                                    {PasteResult::noFocusedElement, "noFocusedElement"},
                                                    {PasteResult::clipboardUnverified, "clipboardUnverified"}};
};

} // namespace parlanote
