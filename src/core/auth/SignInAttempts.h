#pragma once

#include "core/support/Clock.h"

#include <QList>
#include <QUrl>
#include <chrono>
#include <optional>

namespace parlanote {

// The sign-in pages this application opened. Each carries a random "state" that the page hands back in
// its callback; a callback that brings back a recent one was asked for by the user here, any other may
// come from a page that wants the user's dictations in an account of its choosing.
class SignInAttempts {
public:
    static constexpr auto validity = std::chrono::minutes(15);
    static constexpr qsizetype remembered = 8;

    explicit SignInAttempts(const Clock& clock);

    // The page's URL with a fresh "state" item (after any existing items).
    QUrl begin(const QUrl& page);
    // True when state is that of a page opened within the last 15 minutes; that attempt is used up.
    bool vouchesFor(const std::optional<QString>& state);

private:
    struct Attempt {
        QString state;
        MonotonicTime started;
    };
    void forgetExpired();

    const Clock& m_clock;
    QList<Attempt> m_attempts;
};

} // namespace parlanote
