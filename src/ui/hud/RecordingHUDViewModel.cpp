/*
 * Each setter stores one field and emits changed() once, even when the value is unchanged.
 */
#include "ui/hud/RecordingHUDViewModel.h"

#include <algorithm>

namespace parlanote {

void RecordingHUDViewModel::setMode(Mode mode) {
    m_mode = mode;
    emit changed();
}

void RecordingHUDViewModel::setErrorStart(MonotonicTime start) {
    m_errorStart = start;
    emit changed();
}

void RecordingHUDViewModel::setSavedStart(MonotonicTime start) {
    m_savedStart = start;
    emit changed();
}

void RecordingHUDViewModel::setLiveLevels(const HUDBars::Levels& levels) {
    m_liveLevels = levels;
    emit changed();
}

void RecordingHUDViewModel::ingestLevel(float level) {
    // A right rotation by one shifts every level a slot back and carries the oldest to index 0,
    // which is then overwritten.
    std::rotate(m_liveLevels.rbegin(), m_liveLevels.rbegin() + 1, m_liveLevels.rend());
    m_liveLevels[0] = level;
    emit changed();
}

} // namespace parlanote
