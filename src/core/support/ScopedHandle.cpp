/*
 * A handle owns at most one release action. Every path that runs it swaps it out for null first,
 * so it runs at most once.
 */
#include "core/support/ScopedHandle.h"

#include <utility>

namespace parlanote {

ScopedHandle::ScopedHandle(std::function<void()> release)
    : m_release(std::move(release)) {}

ScopedHandle::~ScopedHandle() {
    cancel();
}

ScopedHandle::ScopedHandle(ScopedHandle&& other) noexcept
    : m_release(std::exchange(other.m_release, nullptr)) {}

ScopedHandle& ScopedHandle::operator=(ScopedHandle&& other) noexcept {
    if (this != &other) {
        // The current action runs before the other's is taken over.
        cancel();
        m_release = std::exchange(other.m_release, nullptr);
    }
    return *this;
}

void ScopedHandle::cancel() {
    if (auto release = std::exchange(m_release, nullptr))
        release();
}

} // namespace parlanote
