#pragma once

#include "core/support/CallbackList.h"
#include "core/support/CancelToken.h"

#include <memory>
#include <qcoro/qcorotask.h>

namespace parlanote {

// A one-shot event that any number of coroutines can wait for. Main thread.
class Completion {
public:
    // Resumes every waiter, in the order they started waiting. Later calls do nothing.
    void complete();
    bool isComplete() const { return m_state->complete; }
    // Returns once complete() was called; throws CancellationError if the token is cancelled first.
    QCoro::Task<void> wait(CancelToken token = {}) const;

private:
    struct State {
        bool complete = false;
        CallbackList<> waiters;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace parlanote
