#pragma once

#include "core/support/CancelToken.h"
#include "core/support/Clock.h"

#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

namespace parlanote {

class SessionStore;

// Keeps at most one token refresh on the wire: callers who arrive while one runs join it and get its
// result or its error. The refresh itself runs on its own, so a caller who stops waiting (cancelled)
// never cancels it for the others. Main thread.
class RefreshSerializer {
public:
    static constexpr double refreshMarginSeconds = 300;

    explicit RefreshSerializer(Clock& clock)
        : m_clock(clock) {}

    QCoro::Task<void> refresh(SessionStore& store, std::function<QCoro::Task<void>()> perform, CancelToken token = {});

private:
    struct InFlight;
    static QCoro::Task<void> run(std::shared_ptr<InFlight> inFlight, std::function<QCoro::Task<void>()> perform,
                                 std::weak_ptr<std::shared_ptr<InFlight>> slot);
    static QCoro::Task<void> join(std::shared_ptr<InFlight> inFlight, CancelToken token);

    Clock& m_clock;
    // The slot is shared so that a refresh finishing after the serializer is gone touches nothing.
    std::shared_ptr<std::shared_ptr<InFlight>> m_inFlight = std::make_shared<std::shared_ptr<InFlight>>();
};

} // namespace parlanote
