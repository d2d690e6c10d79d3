#pragma once

#include <QStringList>
#include <qcoro/qcorotask.h>

namespace parlanote {

// The media players of the desktop session. Neither call throws: what fails is left as it is.
class MediaPlayers {
public:
    virtual ~MediaPlayers() = default;
    // Pauses every player that is playing; gives the ones it paused. A player that does not answer is left
    // alone.
    virtual QCoro::Task<QStringList> pausePlaying() = 0;
    // Plays again those of the players given that are still paused; the ones gone, or started or stopped
    // by the user meanwhile, are left as they are.
    virtual QCoro::Task<void> resume(QStringList players) = 0;
};

} // namespace parlanote
