#pragma once

#include "core/system/Pasteboard.h"

namespace parlanote {

// The clipboard of a Wayland session through wl-copy and wl-paste (wl-clipboard). A Wayland client may
// set the clipboard only while it has the keyboard, which Parlanote never has when a dictation lands;
// wl-copy sets it without the focus through the data-control protocol where the compositor offers it
// (wlroots, KDE), and through a brief surface of its own elsewhere. It keeps serving the text after we
// return, as the clipboard's owner.
class WlClipboardPasteboard final : public Pasteboard {
public:
    // Whether wl-copy and wl-paste are installed.
    static bool isAvailable();

    QCoro::Task<bool> setText(QString text) override;
};

} // namespace parlanote
