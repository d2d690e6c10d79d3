#pragma once

#include <QString>
#include <optional>

namespace parlanote {

// Where a dictation ended, told by the coordinator: what landed, and what failed after recording with
// whatever is still needed to try it again.
class DictationJournal {
public:
    enum class Landing { inserted, clipboard };

    virtual ~DictationJournal() = default;
    // The text reached the user. retryOf names the failed dictation this was a retry of.
    virtual void landed(const QString& text, Landing how, const std::optional<QString>& retryOf) = 0;
    // The dictation failed in operation ("transcribe", "process", "paste"). audioPath is the recording when
    // it is still needed (no transcript yet), which the journal takes over; otherwise empty.
    virtual void failed(const QString& audioPath, const std::optional<QString>& transcript, const QString& operation,
                        const std::optional<QString>& retryOf) = 0;
};

} // namespace parlanote
