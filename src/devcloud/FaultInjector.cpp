/*
 * Keeps armed faults in a path-keyed map under one mutex, so tests can arm or clear them while
 * request threads consume them. add replaces any fault already armed for the same path. take
 * returns a copy of the fault, counts the use and erases the entry when its count reaches zero.
 */
#include "devcloud/FaultInjector.h"

#include <algorithm>

namespace parlanote::devcloud {

void FaultInjector::add(const QString& path, Fault fault) {
    std::lock_guard lock(m_mutex);
    m_faults[path] = fault;
}

void FaultInjector::clear() {
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

// A fault's path matches exactly, or as a prefix when it ends in "*" ("/v1/transcribe/sessions/*").
std::optional<FaultInjector::Fault> FaultInjector::take(const QString& path) {
    std::lock_guard lock(m_mutex);
    auto it = m_faults.find(path);
    // An exact entry wins. Otherwise the first wildcard entry in key order whose stem begins the
    // path is used.
    if (it == m_faults.end())
        it = std::find_if(m_faults.begin(), m_faults.end(), [&](const auto& entry) {
            return entry.first.endsWith(u'*') && path.startsWith(entry.first.chopped(1));
        });
    if (it == m_faults.end() || it->second.remaining <= 0)
        return std::nullopt;
    Fault fault = it->second;
    if (--it->second.remaining == 0)
        m_faults.erase(it);
    return fault;
}

} // namespace parlanote::devcloud
