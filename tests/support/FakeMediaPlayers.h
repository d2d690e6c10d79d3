#pragma once

#include "core/support/Completion.h"
#include "core/system/MediaPlayers.h"

#include <deque>
#include <memory>

namespace parlanote::test {

// Media players that answer at once, or, with answerAtOnce off, when the test says: each call is written
// down ("pause", "resume a,b") when it is made.
class FakeMediaPlayers final : public MediaPlayers {
public:
    QStringList playing; // what a pause finds playing (and pauses) when it is answered
    QStringList calls;
    bool answerAtOnce = true;

    // Answers the oldest call still waiting.
    void answer() {
        const std::shared_ptr<Completion> next = m_waiting.front();
        m_waiting.pop_front();
        next->complete();
    }
    int waiting() const { return int(m_waiting.size()); }

    QCoro::Task<QStringList> pausePlaying() override {
        calls << QStringLiteral("pause");
        co_await answered();
        co_return std::exchange(playing, {});
    }
    QCoro::Task<void> resume(QStringList players) override {
        calls << QStringLiteral("resume ") + players.join(u',');
        co_await answered();
    }

private:
    QCoro::Task<void> answered() {
        if (answerAtOnce)
            co_return;
        const auto gate = std::make_shared<Completion>();
        m_waiting.push_back(gate);
        co_await gate->wait();
    }

    std::deque<std::shared_ptr<Completion>> m_waiting;
};

} // namespace parlanote::test
