#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace parlanote::devcloud {

// How often one address may be signed in to, and one client may sign in, within a window: enough for a
// person, too few to fill the database with sessions. Thread-safe.
class SignInLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto window = std::chrono::minutes(10);

    SignInLimiter(int perAddress, int perClient)
        : m_perAddress(perAddress)
        , m_perClient(perClient) {}

    // Counts the sign-in and says whether it may go ahead.
    bool admit(const std::string& address, const std::string& client, Clock::time_point now = Clock::now());

private:
    using Moments = std::deque<Clock::time_point>;
    static bool within(Moments& moments, int limit, Clock::time_point now);

    int m_perAddress;
    int m_perClient;
    std::mutex m_mutex;
    std::map<std::string, Moments> m_addresses;
    std::map<std::string, Moments> m_clients;
};

} // namespace parlanote::devcloud
