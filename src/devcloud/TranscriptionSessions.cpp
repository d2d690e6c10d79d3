/*
 * Keeps streaming dictation sessions under random ids: open borrows a decoder through an
 * Utterance, append feeds numbered chunks, heardSoFar gives a preview, and finish or discard ends
 * the session. m_mutex guards the map and each session's own mutex guards its utterance. Sessions
 * are shared pointers, so a caller holding one can still finish it after it leaves the map.
 * Resetting an utterance releases its decoder, and expired or oversized sessions are reset the
 * same way.
 */
#include "devcloud/TranscriptionSessions.h"

#include <QUuid>

namespace parlanote::devcloud {

TranscriptionSessions::TranscriptionSessions(SpeechRecognizer& recognizer, qint64 maxSamples, int decoders,
                                             int instance)
    : m_recognizer(recognizer)
    , m_maxSamples(maxSamples)
    , m_decoders(std::max(1, decoders))
    , m_instance(instance) {}

// The engine callback is asked once per open; when it yields an engine, that session's finished
// segments go to a RemoteSegments that writes to log.
void TranscriptionSessions::sendSegmentsTo(EngineInUse engine, RemoteSegments::Log log) {
    m_engine = std::move(engine);
    m_log = std::move(log);
}

std::optional<QString> TranscriptionSessions::open(const QString& account,
                                                   const QMap<QString, QStringList>& vocabulary) {
    // Expiring first lets idle sessions give their decoders back before a new one is asked for.
    expireIdle();
    auto session = std::make_shared<Session>();
    session->account = account;
    session->vocabulary = vocabulary;
    session->utterance = m_recognizer.startUtterance(vocabulary, account);
    // When no decoder comes free, at most one session of another account is evicted and the start
    // is tried once more.
    if (!session->utterance && makeRoomFor(account))
        session->utterance = m_recognizer.startUtterance(vocabulary, account);
    if (!session->utterance)
        return std::nullopt;
    if (const auto engine = m_engine ? m_engine() : std::nullopt)
        session->remote = std::make_unique<RemoteSegments>(*engine, vocabulary.keys(), m_log);
    session->lastUsed = Clock::now();
    // The UUID's first nine characters (eight hex digits and a dash) are replaced by the instance
    // prefix, so instance 10 yields ids starting "0000000a-".
    QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (m_instance > 0)
        id.replace(0, 9, idPrefix(m_instance));
    std::lock_guard lock(m_mutex);
    m_sessions.emplace(id, std::move(session));
    return id;
}

QString TranscriptionSessions::idPrefix(int instance) {
    return instance > 0 ? QStringLiteral("%1-").arg(instance, 8, 16, QLatin1Char('0')) : QString();
}

// Returns a shared copy, so the session survives removal from the map while the caller works on
// it.
std::shared_ptr<TranscriptionSessions::Session> TranscriptionSessions::find(const QString& id, const QString& account) {
    std::lock_guard lock(m_mutex);
    const auto it = m_sessions.find(id);
    // Another account's session does not exist for this caller.
    if (it == m_sessions.end() || it->second->account != account)
        return nullptr;
    return it->second;
}

std::shared_ptr<TranscriptionSessions::Session> TranscriptionSessions::take(const QString& id, const QString& account) {
    std::lock_guard lock(m_mutex);
    const auto it = m_sessions.find(id);
    if (it == m_sessions.end() || it->second->account != account)
        return nullptr;
    std::shared_ptr<Session> session = std::move(it->second);
    m_sessions.erase(it);
    return session;
}

TranscriptionSessions::Appended TranscriptionSessions::append(const QString& id, const QString& account, int sequence,
                                                              const std::vector<int16_t>& samples, bool last) {
    expireIdle();
    const std::shared_ptr<Session> session = find(id, account);
    if (!session)
        return Appended::unknown;
    std::lock_guard lock(session->mutex);
    if (!session->utterance)
        return Appended::unknown;
    // A gap or a repeat is refused without advancing nextSequence, so the expected chunk can still
    // be sent.
    if (sequence != session->nextSequence)
        return Appended::outOfOrder;
    // Past the limit the decoder is released and the session dropped; later calls for this id get
    // unknown.
    if (session->utterance->sampleCount() + qint64(samples.size()) > m_maxSamples) {
        session->utterance.reset();
        take(id, account);
        return Appended::tooLong;
    }
    session->utterance->feed(samples, !last);
    // Segments are passed on only when a remote exists; otherwise they are dropped here.
    for (auto& segment : session->utterance->takeFinished()) {
        if (session->remote)
            session->remote->add(std::move(segment));
    }
    ++session->nextSequence;
    // Only audio keeps a session alive: empty chunks cannot hold a recogniser.
    if (!samples.empty())
        session->lastUsed = Clock::now();
    return Appended::ok;
}

// Every account that streams, or asks to, gets its share of the decoders: another account's least recently
// used session beyond its share ends (its dictation falls back to the upload).
bool TranscriptionSessions::makeRoomFor(const QString& account) {
    std::shared_ptr<Session> evicted;
    {
        std::lock_guard lock(m_mutex);
        // The requester is counted with zero sessions so it takes part in the division. With 4
        // decoders, A holding 3 sessions, B 1 and requester C, the share is max(1, 4/3) = 1, so
        // only A is over it and loses its least recently used session.
        std::map<QString, int> held{{account, 0}};
        for (const auto& [id, session] : m_sessions)
            ++held[session->account];
        const int share = std::max(1, m_decoders / int(held.size()));
        auto oldest = m_sessions.end();
        for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
            if (it->second->account != account && held[it->second->account] > share &&
                (oldest == m_sessions.end() || it->second->lastUsed < oldest->second->lastUsed))
                oldest = it;
        }
        // No other account is over its share; the requester's own sessions are never evicted.
        if (oldest == m_sessions.end())
            return false;
        evicted = std::move(oldest->second);
        m_sessions.erase(oldest);
    }
    // The reset happens outside the map lock and under the session's lock, so an append in
    // progress finishes before the decoder is released.
    std::lock_guard lock(evicted->mutex);
    evicted->utterance.reset();
    return true;
}

std::optional<TranscriptionSessions::Heard> TranscriptionSessions::finish(const QString& id, const QString& account) {
    // Removed from the map first, so concurrent calls for this id see it as unknown.
    const std::shared_ptr<Session> session = take(id, account);
    if (!session)
        return std::nullopt;
    std::lock_guard lock(session->mutex);
    if (!session->utterance)
        return std::nullopt;
    const double seconds = double(session->utterance->sampleCount()) / 16000.0;
    Heard heard{session->utterance->finish(), seconds, session->vocabulary, QStringLiteral("builtin")};
    if (session->remote) {
        // After finish() the last segment is among these, so the remote gets the whole utterance.
        // Its text replaces the local text, and the engine name changes only if some segment came
        // from the engine.
        for (auto& segment : session->utterance->takeFinished())
            session->remote->add(std::move(segment));
        const RemoteSegments::Heard there = session->remote->finish();
        heard.text = there.text;
        if (there.anyFromEngine)
            heard.engine = RemoteRecognizer::name;
    }
    session->utterance.reset();
    return heard;
}

std::optional<TranscriptionSessions::Heard> TranscriptionSessions::heardSoFar(const QString& id,
                                                                              const QString& account) {
    const std::shared_ptr<Session> session = find(id, account);
    if (!session)
        return std::nullopt;
    std::lock_guard lock(session->mutex);
    if (!session->utterance)
        return std::nullopt;
    QString text = session->utterance->heardSoFar();
    if (session->remote) {
        // The remote covers the finished segments and the local decoder the one under way; empty
        // parts are removed so no stray space joins them.
        QStringList words{session->remote->heardSoFar(), session->utterance->currentWords()};
        words.removeAll(QString());
        text = words.join(u' ');
    }
    return Heard{.text = text, .vocabulary = session->vocabulary};
}

bool TranscriptionSessions::discard(const QString& id, const QString& account) {
    const std::shared_ptr<Session> session = take(id, account);
    if (!session)
        return false;
    std::lock_guard lock(session->mutex);
    session->utterance.reset();
    return true;
}

int TranscriptionSessions::count() const {
    std::lock_guard lock(m_mutex);
    return int(m_sessions.size());
}

void TranscriptionSessions::expireIdle(Clock::time_point now) {
    std::vector<std::shared_ptr<Session>> expired;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_sessions.begin(); it != m_sessions.end();) {
            // The lock is only tried, because append holds a session lock while take() waits for
            // the map lock; blocking here could deadlock, so a session in use is skipped this
            // round.
            std::unique_lock sessionLock(it->second->mutex, std::try_to_lock);
            if (sessionLock.owns_lock() && now - it->second->lastUsed > idleLimit) {
                sessionLock.unlock();
                expired.push_back(std::move(it->second));
                it = m_sessions.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Resets run after the map lock is released, each under its session's lock.
    for (const auto& session : expired) {
        std::lock_guard lock(session->mutex);
        session->utterance.reset(); // the decoder goes back to the pool
    }
}

} // namespace parlanote::devcloud
