/*
 * Shares one running refresh among all callers. refresh returns early when the stored session
 * still has more than refreshMarginSeconds left. Otherwise it starts run detached in the shared
 * slot, unless one is already there, and every caller awaits join on that InFlight. run records
 * perform's error, clears the slot and completes done, so each waiter rethrows the same error.
 */
#include "core/auth/RefreshSerializer.h"

#include "core/auth/SessionStore.h"
#include "core/support/Completion.h"
#include "core/support/Detached.h"

namespace parlanote {

struct RefreshSerializer::InFlight {
    Completion done;
    std::exception_ptr error;
};

QCoro::Task<void> RefreshSerializer::refresh(SessionStore& store, std::function<QCoro::Task<void>()> perform,
                                             CancelToken token) {
    const double now = m_clock.wallNow().toMSecsSinceEpoch() / 1000.0;
    // Example: expiresAt at now plus 400 is more than 300, so no refresh happens; at now plus 200
    // a refresh is needed. A missing session always goes on to refresh.
    if (const auto session = store.load(); session && session->expiresAt - now > refreshMarginSeconds)
        co_return; // someone else refreshed already
    std::shared_ptr<InFlight> inFlight = *m_inFlight;
    if (!inFlight) {
        inFlight = std::make_shared<InFlight>();
        *m_inFlight = inFlight;
        // run gets only a weak reference to the slot and is detached, so it finishes even if every
        // caller stops waiting.
        startDetached(run(inFlight, std::move(perform), m_inFlight), LogCategory::AuthSupabase,
                      QStringLiteral("token_refresh"));
    }
    // Cancelling token ends only this caller's wait.
    co_await join(inFlight, token);
}

QCoro::Task<void> RefreshSerializer::run(std::shared_ptr<InFlight> inFlight, std::function<QCoro::Task<void>()> perform,
                                         std::weak_ptr<std::shared_ptr<InFlight>> slot) {
    try {
        co_await perform();
    } catch (...) {
        inFlight->error = std::current_exception();
    }
    // The slot is cleared before done completes, and only if it still holds this refresh. A waiter
    // that calls refresh again after resuming then starts a new one instead of rejoining a
    // finished one.
    if (auto current = slot.lock(); current && *current == inFlight)
        current->reset();
    inFlight->done.complete();
}

QCoro::Task<void> RefreshSerializer::join(std::shared_ptr<InFlight> inFlight, CancelToken token) {
    co_await inFlight->done.wait(token);
    // Every joiner rethrows the same stored exception.
    if (inFlight->error)
        std::rethrow_exception(inFlight->error);
}

} // namespace parlanote
