#pragma once

#include "devcloud/RemoteRecognizer.h"
#include "devcloud/SpeechRecognizer.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

namespace parlanote::devcloud {

// The segments of one streamed dictation, sent to a speech engine elsewhere while the user still speaks:
// at most maxInFlight at a time, the rest wait their turn. Each segment's words come from there, or are
// the built-in recogniser's when the engine refused, failed or had not answered within finishLimit of
// finishing. Thread-safe; what is still in flight when this is destroyed is let go.
class RemoteSegments {
public:
    static constexpr int maxInFlight = 2;
    static constexpr std::chrono::seconds finishLimit{5};
    using Log = std::function<void(const QString& line)>;

    RemoteSegments(RemoteEngine engine, QStringList words, Log log);
    ~RemoteSegments();
    RemoteSegments(const RemoteSegments&) = delete;
    RemoteSegments& operator=(const RemoteSegments&) = delete;

    void add(SpeechRecognizer::Utterance::Segment segment);

    struct Heard {
        QString text;
        bool anyFromEngine = false;
    };
    // Waits for the answers still out (at most finishLimit) and joins every segment's words in order.
    Heard finish();
    // Without waiting: the engine's words for the segments it answered, the built-in ones for the rest.
    QString heardSoFar() const;

private:
    struct State;
    static void sendWaiting(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state;
};

} // namespace parlanote::devcloud
