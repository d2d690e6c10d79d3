#pragma once

#include <QList>
#include <QtGlobal>

namespace parlanote {

// The loudness of one block written to a recording.
struct RmsSample {
    qint64 outputFrameStart; // first frame of the block in the file (16 kHz)
    quint32 frameCount;      // frames the block contributed
    float rms;               // of the block's input samples, 0 to 1
};

using RmsTimeline = QList<RmsSample>;

} // namespace parlanote
