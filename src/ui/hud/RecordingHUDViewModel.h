#pragma once

#include "core/support/Clock.h"
#include "ui/hud/HUDBars.h"

#include <QObject>
#include <optional>

namespace parlanote {

// What the HUD's pill draws; the view redraws whenever it changes. Main thread.
class RecordingHUDViewModel : public QObject {
    Q_OBJECT

public:
    using Mode = RecordingHUDMode;

    Mode mode() const { return m_mode; }
    std::optional<MonotonicTime> errorStart() const { return m_errorStart; }
    std::optional<MonotonicTime> savedStart() const { return m_savedStart; }
    // Recent microphone levels, newest first; always six.
    const HUDBars::Levels& liveLevels() const { return m_liveLevels; }

    void setMode(Mode mode);
    void setErrorStart(MonotonicTime start);
    void setSavedStart(MonotonicTime start);
    void setLiveLevels(const HUDBars::Levels& levels);
    // The newest level goes in front; the oldest drops out.
    void ingestLevel(float level);

signals:
    void changed();

private:
    Mode m_mode = Mode::silent;
    std::optional<MonotonicTime> m_errorStart;
    std::optional<MonotonicTime> m_savedStart;
    HUDBars::Levels m_liveLevels{};
};

} // namespace parlanote
