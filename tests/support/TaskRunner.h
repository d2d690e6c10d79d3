#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace parlanote::test {

// Starts a task and reports on it without blocking the test: whether it finished, its value, and the
// exception it threw (QCoro::waitFor would hang forever on a task that throws).
template <typename T>
class TaskProbe {
public:
    explicit TaskProbe(QCoro::Task<T> task) { (void)observe(std::move(task), m_state); }

    bool isDone() const { return m_state->done; }
    bool threw() const { return m_state->error != nullptr; }

    // Rethrows what the task threw, or returns its value.
    T result() const {
        if (!m_state->done)
            throw std::logic_error("task has not finished");
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        if constexpr (!std::is_void_v<T>)
            return *m_state->value;
    }

    // Lets the event loop run until the task finished; a safety limit of real time keeps a broken test
    // from hanging (it is never the thing being tested).
    bool waitUntilDone(int limitMs = 10000) {
        QDeadlineTimer deadline(limitMs);
        while (!m_state->done && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        return m_state->done;
    }

private:
    struct Empty {};
    struct State {
        std::optional<std::conditional_t<std::is_void_v<T>, Empty, T>> value;
        std::exception_ptr error;
        bool done = false;
    };

    // Shares the state, so a probe dropped before its task ends leaves nothing dangling.
    static QCoro::Task<void> observe(QCoro::Task<T> task, std::shared_ptr<State> state) {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(task);
            else
                state->value.emplace(co_await std::move(task));
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// What a finished task threw as an E, or fallback when it threw nothing of that type (a value that makes
// the comparison in the test fail and say so).
template <typename E, typename T>
E thrownOr(const TaskProbe<T>& probe, E fallback) {
    try {
        probe.result();
    } catch (const E& error) {
        return error;
    } catch (...) {
    }
    return fallback;
}

// Runs a task to completion on the event loop and returns its value (or rethrows its exception).
template <typename T>
T runTask(QCoro::Task<T> task, int limitMs = 10000) {
    TaskProbe<T> probe(std::move(task));
    if (!probe.waitUntilDone(limitMs))
        throw std::runtime_error("task did not finish in time");
    return probe.result();
}

} // namespace parlanote::test
