/*
 * Keeps one callback list per name, made when the first observer is added; posting a name nobody
 * observes does nothing.
 */
#include "core/support/NotificationCenter.h"

namespace parlanote {

Subscription NotificationCenter::addObserver(const QString& name, std::function<void()> observer) {
    return m_observers[name].add(std::move(observer));
}

void NotificationCenter::post(const QString& name) const {
    const auto it = m_observers.constFind(name);
    if (it != m_observers.cend())
        it->invoke();
}

} // namespace parlanote
