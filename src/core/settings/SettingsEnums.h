#pragma once

#include "core/support/RawValue.h"

namespace parlanote {

// How a shortcut press drives a recording: toggle (press to start, press to stop) or hold (record while
// the hold shortcut is held).
enum class RecordingMode { toggle, hold };
// Where the recording HUD appears.
enum class HUDPlacement { nearCursor, bottomCenter };
// What happens to a transcript: kept as said, cleaned up in a tone, or translated.
enum class OutputMode { transcribe, cleanup, translation };
// The tone the clean-up step is asked for.
enum class Tone { preserve, casual, neutral, formal };
// The panel's look: the desktop's preference, or always light or dark.
enum class Appearance { system, light, dark };

template <>
struct EnumCases<RecordingMode> {
    static constexpr EnumCase<RecordingMode> all[] = {{RecordingMode::toggle, "toggle"}, {RecordingMode::hold, "hold"}};
};

template <>
struct EnumCases<HUDPlacement> {
    static constexpr EnumCase<HUDPlacement> all[] = {{HUDPlacement::nearCursor, "nearCursor"},
                                                     {HUDPlacement::bottomCenter, "bottomCenter"}};
};

template <>
struct EnumCases<OutputMode> {
    static constexpr EnumCase<OutputMode> all[] = {{OutputMode::transcribe, "transcribe"},
                                                   {OutputMode::cleanup, "cleanup"},
                                                   {OutputMode::translation, "translation"}};
};

template <>
struct EnumCases<Appearance> {
    static constexpr EnumCase<Appearance> all[] = {
        {Appearance::system, "system"}, {Appearance::light, "light"}, {Appearance::dark, "dark"}};
};

template <>
struct EnumCases<Tone> {
    static constexpr EnumCase<Tone> all[] = {
        {Tone::preserve, "preserve"}, {Tone::casual, "casual"}, {Tone::neutral, "neutral"}, {Tone::formal, "formal"}};
};

} // namespace parlanote
