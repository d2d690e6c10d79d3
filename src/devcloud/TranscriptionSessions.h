#pragma once

#include "devcloud/RemoteSegments.h"
#include "devcloud/SpeechRecognizer.h"

#include <QMap>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace parlanote::devcloud {

// Transcriptions that are recognised while the audio arrives: each session holds a decoder, belongs to
// one account, takes numbered chunks in order, and ends by finishing (the words heard) or by being
// discarded. Idle sessions expire (chunks without audio do not count as use); nothing of a discarded or
// expired session is kept. While another account waits, an account holds at most its share of the
// decoders. With a speech engine elsewhere, each finished segment goes there while the user still
// speaks (the built-in words stand in for any it does not answer). Thread-safe.
class TranscriptionSessions {
public:
    using Clock = std::chrono::steady_clock;
    // While recording, audio arrives every quarter second: a session this quiet has been abandoned.
    static constexpr auto idleLimit = std::chrono::seconds(10);

    enum class Appended { ok, unknown, outOfOrder, tooLong };
    struct Heard {
        QString text;
        double seconds = 0;
        QMap<QString, QStringList> vocabulary;
        QString engine; // "builtin", or RemoteRecognizer::name when any of the words came from there
    };

    // instance: this server's number among several behind one address; each session's id begins with it
    // (eight hex digits), so that a load balancer sends the session's requests here. 0: ids are random.
    TranscriptionSessions(SpeechRecognizer& recognizer, qint64 maxSamples, int decoders, int instance = 0);
    // "0000002a-", the beginning of every id this instance gives; empty for instance 0.
    static QString idPrefix(int instance);
    // Each session sends its segments to the engine in use when it opens, if any; log is told what happens
    // to them.
    using EngineInUse = std::function<std::optional<RemoteEngine>()>;
    void sendSegmentsTo(EngineInUse engine, RemoteSegments::Log log);

    // The new session's id; none when every decoder is busy with others' shares.
    std::optional<QString> open(const QString& account, const QMap<QString, QStringList>& vocabulary);
    // last: the audio after the user stopped; finishing follows.
    Appended append(const QString& id, const QString& account, int sequence, const std::vector<int16_t>& samples,
                    bool last = false);
    std::optional<Heard> finish(const QString& id, const QString& account);
    // The words heard so far (text and vocabulary), a preview of what finishing will give.
    std::optional<Heard> heardSoFar(const QString& id, const QString& account);
    bool discard(const QString& id, const QString& account);
    int count() const;
    // Ends a session of another account that holds more than its share; false when none does.
    bool makeRoomFor(const QString& account);
    // What the session decoded so far expires after idleLimit without a request (now: for tests).
    void expireIdle(Clock::time_point now = Clock::now());

private:
    struct Session {
        QString account;
        QMap<QString, QStringList> vocabulary;
        std::unique_ptr<SpeechRecognizer::Utterance> utterance;
        std::unique_ptr<RemoteSegments> remote;
        int nextSequence = 0;
        Clock::time_point lastUsed;
        std::mutex mutex;
    };
    std::shared_ptr<Session> find(const QString& id, const QString& account);
    std::shared_ptr<Session> take(const QString& id, const QString& account);

    SpeechRecognizer& m_recognizer;
    qint64 m_maxSamples;
    int m_decoders;
    int m_instance;
    EngineInUse m_engine;
    RemoteSegments::Log m_log;
    mutable std::mutex m_mutex;
    std::map<QString, std::shared_ptr<Session>> m_sessions;
};

} // namespace parlanote::devcloud
