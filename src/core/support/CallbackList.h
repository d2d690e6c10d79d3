#pragma once

#include "core/support/ScopedHandle.h"

#include <functional>
#include <memory>
#include <vector>

namespace parlanote {

// A list of callbacks that may be added and removed while it is being invoked: a callback removed
// during an invocation is not called afterwards, one added during it waits for the next. Single thread.
template <typename... Args>
class CallbackList {
public:
    Subscription add(std::function<void(Args...)> fn) {
        auto entry = std::make_shared<Entry>(Entry{std::move(fn), true});
        m_entries->push_back(entry);
        std::weak_ptr<Entries> weakEntries = m_entries;
        return Subscription([weakEntries, entry] {
            entry->active = false;
            if (auto entries = weakEntries.lock())
                std::erase(*entries, entry);
        });
    }

    void invoke(Args... args) const {
        const Entries snapshot = *m_entries;
        for (const auto& entry : snapshot) {
            if (entry->active)
                entry->fn(args...);
        }
    }

    bool empty() const { return m_entries->empty(); }

private:
    struct Entry {
        std::function<void(Args...)> fn;
        bool active;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;
    std::shared_ptr<Entries> m_entries = std::make_shared<Entries>();
};

} // namespace parlanote
