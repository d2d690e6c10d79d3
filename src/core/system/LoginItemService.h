#pragma once

namespace parlanote {

// The desktop's launch-at-login registration of this application.
class LoginItemService {
public:
    virtual ~LoginItemService() = default;
    // Both throw (a std::exception with a readable what()) when the desktop refuses.
    virtual void registerApplication() = 0;
    virtual void unregisterApplication() = 0;
    virtual bool isEnabled() = 0;
};

} // namespace parlanote
