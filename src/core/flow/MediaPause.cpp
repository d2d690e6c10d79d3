/*
 * Keeps the media players in step with the dictation phase: phaseChanged records whether a pause
 * is wanted, and a single settle coroutine at a time sends pause and resume requests until the
 * players match. m_holding and m_paused track what this object paused, so only those players are
 * resumed.
 */
#include "core/flow/MediaPause.h"

#include "core/support/Detached.h"
#include "core/system/MediaPlayers.h"

namespace parlanote {

MediaPause::MediaPause(MediaPlayers& players, std::function<bool()> enabled)
    : m_players(players)
    , m_enabled(std::move(enabled)) {}

// Whatever was paused for a dictation that never ended plays again.
MediaPause::~MediaPause() {
    if (m_holding && !m_paused.isEmpty())
        startDetached(m_players.resume(m_paused), LogCategory::Flow, QStringLiteral("media_resume"));
}

void MediaPause::phaseChanged(RecordingFlowCoordinator::Phase phase) {
    using Phase = RecordingFlowCoordinator::Phase;
    // Only recording and idle matter: the players stay paused through processing, and the setting
    // is read once, when the pause becomes wanted.
    if (phase == Phase::recording && !m_wanted && m_enabled())
        m_wanted = true;
    else if (phase == Phase::idle)
        m_wanted = false;
    else
        return;
    if (!m_settling)
        startDetached(settle(), LogCategory::Flow, QStringLiteral("media_pause"));
}

// Brings the players to what is wanted, one request at a time, until nothing changed meanwhile.
QCoro::Task<void> MediaPause::settle() {
    const Lifetime::Watch watch = m_lifetime.watch();
    MediaPlayers& players = m_players; // outlives this
    m_settling = true;
    // Re-checked after each await, since phaseChanged may flip m_wanted meanwhile; an idle
    // arriving while the pause is pending makes the next round resume what was just paused.
    while (m_wanted != m_holding) {
        if (m_wanted) {
            QStringList paused = co_await players.pausePlaying();
            // Destroyed while pausing: the destructor did not see these players as held, so they
            // are resumed here.
            if (!watch.alive()) {
                if (!paused.isEmpty())
                    co_await players.resume(paused);
                co_return;
            }
            m_paused = std::move(paused);
            m_holding = true;
        } else {
            const QStringList paused = std::exchange(m_paused, {});
            m_holding = false;
            if (paused.isEmpty())
                continue;
            co_await players.resume(paused);
            if (!watch.alive())
                co_return;
        }
    }
    m_settling = false;
}

} // namespace parlanote
