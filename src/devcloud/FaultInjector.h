#pragma once

#include <QString>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>

namespace parlanote::devcloud {

// Scripted misbehaviour for tests: the next N requests to a path answer a given status, wait first, or
// have their connection dropped.
class FaultInjector {
public:
    struct Fault {
        int remaining = 1;
        int status = 0; // 0: answer normally (after the delay)
        std::chrono::milliseconds delay{0};
        bool dropConnection = false;
    };

    void add(const QString& path, Fault fault);
    void clear();
    // The fault for this request, counting it; nothing when none is armed for the path.
    std::optional<Fault> take(const QString& path);

private:
    std::mutex m_mutex;
    std::map<QString, Fault> m_faults;
};

} // namespace parlanote::devcloud
