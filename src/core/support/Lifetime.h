#pragma once

#include <memory>

namespace parlanote {

// Lets a coroutine that outlives its owner notice it: the owner keeps a Lifetime, the coroutine a Watch
// taken at its start, and checks alive() after every await before touching the owner.
class Lifetime {
public:
    class Watch {
    public:
        bool alive() const { return !m_token.expired(); }

    private:
        friend class Lifetime;
        explicit Watch(std::weak_ptr<const int> token)
            : m_token(std::move(token)) {}
        std::weak_ptr<const int> m_token;
    };

    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    Watch watch() const { return Watch(m_token); }

private:
    std::shared_ptr<const int> m_token = std::make_shared<const int>(0);
};

} // namespace parlanote
