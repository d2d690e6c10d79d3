#include "devcloud/SignInLimiter.h"

namespace parlanote::devcloud {

bool SignInLimiter::admit(const std::string& address, const std::string& client, Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    // Keys whose moments have all passed go, so that the maps hold only this window's callers.
    for (auto* map : {&m_addresses, &m_clients})
        std::erase_if(*map, [&](auto& entry) { return entry.second.empty() || now - entry.second.back() >= window; });
    Moments& byAddress = m_addresses[address];
    Moments& byClient = m_clients[client];
    if (!within(byAddress, m_perAddress, now) || !within(byClient, m_perClient, now))
        return false;
    byAddress.push_back(now);
    byClient.push_back(now);
    return true;
}

bool SignInLimiter::within(Moments& moments, int limit, Clock::time_point now) {
    while (!moments.empty() && now - moments.front() >= window)
        moments.pop_front();
    return int(moments.size()) < limit;
}

} // namespace parlanote::devcloud
