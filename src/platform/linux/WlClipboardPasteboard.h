#pragma once

#include "core/system/Pasteboard.h"

#include <QStringList>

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

    // wl-copy offers one type only: the mark that keeps the text out of clipboard managers' history
    // cannot go with it.
    QCoro::Task<bool> setText(QString text, Options options) override;

private:
    static QCoro::Task<bool> copy(QString text, QStringList arguments);
};

} // namespace parlanote
