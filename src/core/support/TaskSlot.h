#pragma once

#include "core/support/CancelToken.h"
#include "core/support/Detached.h"

#include <concepts>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace parlanote {

// Holds at most one running task of a kind: starting a new one cancels the previous one, and so does
// destroying the slot. The task runs detached (see startDetached) and sees its token.
class TaskSlot {
public:
    TaskSlot(LogCategory category, QString name);
    ~TaskSlot();
    TaskSlot(const TaskSlot&) = delete;
    TaskSlot& operator=(const TaskSlot&) = delete;

    template <typename MakeTask>
    requires std::invocable<MakeTask, CancelToken>
    void start(MakeTask&& makeTask) {
        const CancelToken token = begin();
        launch(std::forward<MakeTask>(makeTask)(token));
    }

    void cancel();
    bool isRunning() const;

private:
    struct State {
        quint64 generation = 0;
        std::optional<CancelSource> running;
    };

    CancelToken begin();
    void launch(QCoro::Task<void> task);
    static QCoro::Task<void> track(std::weak_ptr<State> state, quint64 generation, QCoro::Task<void> task);

    LogCategory m_category;
    QString m_name;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace parlanote
