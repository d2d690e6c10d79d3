#include "devcloud/FaultInjector.h"

namespace parlanote::devcloud {

void FaultInjector::add(const QString& path, Fault fault) {
    std::lock_guard lock(m_mutex);
    m_faults[path] = fault;
}

void FaultInjector::clear() {
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

std::optional<FaultInjector::Fault> FaultInjector::take(const QString& path) {
    std::lock_guard lock(m_mutex);
    const auto it = m_faults.find(path);
    if (it == m_faults.end() || it->second.remaining <= 0)
        return std::nullopt;
    Fault fault = it->second;
    if (--it->second.remaining == 0)
        m_faults.erase(it);
    return fault;
}

} // namespace parlanote::devcloud
