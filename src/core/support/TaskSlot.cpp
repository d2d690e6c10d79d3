#include "core/support/TaskSlot.h"

namespace parlanote {

TaskSlot::TaskSlot(LogCategory category, QString name)
    : m_category(category)
    , m_name(std::move(name)) {}

TaskSlot::~TaskSlot() {
    cancel();
}

void TaskSlot::cancel() {
    // Reset before cancelling: the cancelled task resumes inside cancel() and may start a new one.
    if (auto running = std::exchange(m_state->running, std::nullopt))
        running->cancel();
}

bool TaskSlot::isRunning() const {
    return m_state->running.has_value();
}

CancelToken TaskSlot::begin() {
    cancel();
    ++m_state->generation;
    m_state->running.emplace();
    return m_state->running->token();
}

void TaskSlot::launch(QCoro::Task<void> task) {
    startDetached(track(m_state, m_state->generation, std::move(task)), m_category, m_name);
}

QCoro::Task<void> TaskSlot::track(std::weak_ptr<State> weakState, quint64 generation, QCoro::Task<void> task) {
    // Frees the slot when this task ends, however it ends, unless a newer task took it meanwhile.
    struct Release {
        std::weak_ptr<State> weakState;
        quint64 generation;
        ~Release() {
            if (auto state = weakState.lock(); state && state->generation == generation)
                state->running.reset();
        }
    } release{std::move(weakState), generation};
    co_await std::move(task);
}

} // namespace parlanote
