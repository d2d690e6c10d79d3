#pragma once

#include "core/auth/StoredSession.h"
#include "core/support/Lifetime.h"
#include "core/support/Logger.h"

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

namespace parlanote {

class SignInAttempts;

// Where a sign-in callback goes. One that answers a page this application opened (its "state" matches
// an attempt of the last 15 minutes) is saved at once; any other could come from any web page, so the
// account it signs into is looked up with its own token and the user is asked "Sign in as <e-mail>?"
// first. Nothing is saved when the look-up fails or the user says no.
class SignInCallbackGate {
public:
    struct Actions {
        // The account's e-mail for an access token not yet saved; throws when it cannot be had.
        std::function<QCoro::Task<QString>(QString accessToken)> fetchEmail;
        // Asks the user; true to sign in.
        std::function<QCoro::Task<bool>(QString email)> confirm;
        std::function<void(const StoredSession&)> save;
    };

    SignInCallbackGate(SignInAttempts& attempts, Actions actions);

    // False when the text is not a sign-in callback. A callback that needs the user's word is handled in
    // the background; one arriving while the user is being asked is dropped.
    bool handle(const QString& text);
    bool asking() const { return m_asking; }

    static constexpr qsizetype longestShownAddress = 64;
    static QString question(const QString& email) {
        return QCoreApplication::translate("parlanote::SignInCallbackGate", "Sign in as %1?").arg(shownAddress(email));
    }
    // An address as the question shows it: on one line, shortened in the middle when long, with every
    // invisible, line-breaking or direction-changing character written out ("[U+202E]"), so that no
    // address can pass for another. The gate asks nobody about an address that holds any.
    static QString shownAddress(const QString& email);

private:
    QCoro::Task<void> confirmThenSave(StoredSession session);

    SignInAttempts& m_attempts;
    Actions m_actions;
    bool m_asking = false;
    Logger m_log{LogCategory::Auth};
    Lifetime m_lifetime;
};

} // namespace parlanote
