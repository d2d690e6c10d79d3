/*
 * Remembers up to `remembered` recent sign-in states, each with its start time on the monotonic
 * clock. begin drops expired entries, and the oldest one when full, then adds a new random state
 * to the page. vouchesFor drops expired entries and consumes a matching state, so each state works
 * once.
 */
#include "core/auth/SignInAttempts.h"

#include "core/auth/SignInURLBuilder.h"

#include <QRandomGenerator>

namespace parlanote {

namespace {

// 128 random bits, URL-safe.
QString randomState() {
    // Four 32-bit words from the system generator make 16 bytes, which encode to 22 base64url
    // characters without padding.
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), sizeof(words));
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

SignInAttempts::SignInAttempts(const Clock& clock)
    : m_clock(clock) {}

QUrl SignInAttempts::begin(const QUrl& page) {
    forgetExpired();
    // Entries are appended, so the first is the oldest; starting a ninth attempt while eight are
    // held drops the first.
    if (m_attempts.size() >= remembered)
        m_attempts.removeFirst();
    const Attempt attempt{randomState(), m_clock.monotonicNow()};
    m_attempts.append(attempt);
    // If the item cannot be appended, the page is returned without "state", but the attempt is
    // still remembered.
    return SignInURLBuilder::appendingItem(QStringLiteral("state"), attempt.state, page).value_or(page);
}

bool SignInAttempts::vouchesFor(const std::optional<QString>& state) {
    forgetExpired();
    // An empty state is rejected before any search, even though every stored state is non-empty.
    if (!state || state->isEmpty())
        return false;
    const auto found =
        std::find_if(m_attempts.begin(), m_attempts.end(), [&](const Attempt& a) { return a.state == *state; });
    if (found == m_attempts.end())
        return false;
    m_attempts.erase(found);
    return true;
}

void SignInAttempts::forgetExpired() {
    const MonotonicTime now = m_clock.monotonicNow();
    // An attempt expires only when strictly more than 15 minutes old; at exactly 15 minutes it
    // still counts.
    m_attempts.removeIf([&](const Attempt& a) { return now - a.started > validity; });
}

} // namespace parlanote
