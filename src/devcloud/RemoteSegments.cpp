#include "devcloud/RemoteSegments.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace parlanote::devcloud {

struct RemoteSegments::State {
    struct Piece {
        std::vector<int16_t> samples;
        QString builtIn;
        bool sent = false;
        bool answered = false;
        RemoteRecognizer::Answer answer;

        bool fromEngine() const { return answered && answer.text; }
        // The engine's words once it answered with some, else the built-in ones.
        QString words() const { return fromEngine() ? *answer.text : builtIn; }
    };

    RemoteEngine engine;
    QStringList words;
    Log log;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Piece> pieces;
    int inFlight = 0;
};

RemoteSegments::RemoteSegments(RemoteEngine engine, QStringList words, Log log)
    : m_state(std::make_shared<State>()) {
    m_state->engine = std::move(engine);
    m_state->words = std::move(words);
    m_state->log = std::move(log);
}

RemoteSegments::~RemoteSegments() {
    std::lock_guard lock(m_state->mutex);
    for (State::Piece& piece : m_state->pieces)
        piece.sent = true; // nothing more goes out
}

// A segment in which the built-in recogniser heard nothing is silence: it is not sent, since engines
// of this kind tend to hear words in silence.
void RemoteSegments::add(SpeechRecognizer::Utterance::Segment segment) {
    {
        std::lock_guard lock(m_state->mutex);
        const bool silent = segment.words.isEmpty();
        m_state->pieces.push_back({std::move(segment.samples), std::move(segment.words), silent, silent, {}});
    }
    sendWaiting(m_state);
}

// Starts the next waiting segments while fewer than maxInFlight are out. Each runs on a thread of its
// own that holds the state, so a dictation discarded meanwhile costs nothing but the answer.
void RemoteSegments::sendWaiting(const std::shared_ptr<State>& state) {
    std::lock_guard lock(state->mutex);
    for (std::size_t index = 0; index < state->pieces.size() && state->inFlight < maxInFlight; ++index) {
        State::Piece& piece = state->pieces[index];
        if (piece.sent)
            continue;
        piece.sent = true;
        ++state->inFlight;
        if (state->log)
            state->log(QStringLiteral("transcribe_segment_sent engine=%1 segment=%2")
                           .arg(RemoteRecognizer::name)
                           .arg(index + 1));
        std::thread([state, index, samples = piece.samples] {
            const RemoteRecognizer::Answer answer =
                RemoteRecognizer(state->engine).transcribe(samples, QStringLiteral("en"), state->words);
            {
                std::lock_guard lock(state->mutex);
                state->pieces[index].answer = answer;
                state->pieces[index].answered = true;
                --state->inFlight;
            }
            state->changed.notify_all();
            sendWaiting(state);
        }).detach();
    }
}

QString RemoteSegments::heardSoFar() const {
    std::lock_guard lock(m_state->mutex);
    QStringList texts;
    for (const State::Piece& piece : m_state->pieces)
        texts << piece.words();
    texts.removeAll(QString());
    return texts.join(u' ');
}

RemoteSegments::Heard RemoteSegments::finish() {
    sendWaiting(m_state);
    std::unique_lock lock(m_state->mutex);
    m_state->changed.wait_for(lock, finishLimit, [this] {
        return std::all_of(m_state->pieces.begin(), m_state->pieces.end(),
                           [](const auto& piece) { return piece.answered; });
    });
    Heard heard;
    QStringList texts;
    for (State::Piece& piece : m_state->pieces) {
        piece.sent = true; // the ones still waiting stay here
        const bool fromEngine = piece.fromEngine();
        if (!fromEngine && !piece.builtIn.isEmpty() && m_state->log)
            m_state->log(
                QStringLiteral("transcribe_engine_fallback engine=%1 reason=%2")
                    .arg(RemoteRecognizer::name, piece.answered ? piece.answer.failure : QStringLiteral("timeout")));
        heard.anyFromEngine = heard.anyFromEngine || (fromEngine && !piece.builtIn.isEmpty());
        texts << piece.words();
    }
    texts.removeAll(QString());
    heard.text = texts.join(u' ');
    return heard;
}

} // namespace parlanote::devcloud
