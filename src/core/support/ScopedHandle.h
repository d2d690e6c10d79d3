#pragma once

#include <functional>

namespace parlanote {

// Runs a release action exactly once: on cancel() or when the handle is destroyed. Used for scheduled
// callbacks (the release unschedules) and for observers and cancel callbacks (the release removes them).
class [[nodiscard]] ScopedHandle {
public:
    ScopedHandle() = default;
    explicit ScopedHandle(std::function<void()> release);
    ~ScopedHandle();

    ScopedHandle(ScopedHandle&& other) noexcept;
    ScopedHandle& operator=(ScopedHandle&& other) noexcept;
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;

    void cancel();
    // Forgets the release action without running it.
    void release() { m_release = nullptr; }

private:
    std::function<void()> m_release;
};

using ScheduleHandle = ScopedHandle;
using Subscription = ScopedHandle;

} // namespace parlanote
