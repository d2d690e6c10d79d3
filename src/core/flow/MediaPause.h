#pragma once

#include "core/flow/RecordingFlowCoordinator.h"
#include "core/support/Lifetime.h"

#include <QStringList>
#include <functional>

namespace parlanote {

class MediaPlayers;

// Music and videos pause while the user dictates: when recording starts, the players that play are
// paused; when the dictation ends, however it ends, those of them still paused play again. The players
// answer in their own time: what is asked is done in order, and a dictation that ends before the pause
// took effect still gets its players back. Main thread.
class MediaPause {
public:
    // The players outlive this: a request under way when it goes still ends with them playing again.
    MediaPause(MediaPlayers& players, std::function<bool()> enabled);
    ~MediaPause();

    void phaseChanged(RecordingFlowCoordinator::Phase phase);

private:
    QCoro::Task<void> settle();

    MediaPlayers& m_players;
    std::function<bool()> m_enabled;
    bool m_wanted = false;  // a dictation runs and the setting was on when it started
    bool m_holding = false; // m_paused are ours to resume
    bool m_settling = false;
    QStringList m_paused;
    Lifetime m_lifetime;
};

} // namespace parlanote
