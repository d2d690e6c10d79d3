/*
 * Decides what happens to a sign-in callback. One whose state matches a recent attempt is saved at
 * once. Any other starts a detached confirmation, one at a time: it fetches the account's address
 * with the new access token, refuses addresses with hidden characters, asks the user, and saves
 * only on a yes. m_asking blocks a second confirmation while one is pending, and the Lifetime
 * watch keeps the coroutine from touching the gate once it is gone.
 */
#include "core/auth/SignInCallbackGate.h"

#include "core/auth/AuthURLHandler.h"
#include "core/auth/SignInAttempts.h"
#include "core/support/Detached.h"
#include "core/support/HiddenCharacters.h"

namespace parlanote {

QString SignInCallbackGate::shownAddress(const QString& email) {
    QString shown;
    // Works on code points, so a character outside the basic plane becomes a single tag; for
    // example U+200B is shown as "[U+200B]".
    for (const char32_t codePoint : email.toUcs4()) {
        if (isHiddenCharacter(codePoint))
            shown +=
                QStringLiteral("[U+%1]").arg(QString::number(uint(codePoint), 16).toUpper().rightJustified(4, u'0'));
        else
            shown += QString::fromUcs4(&codePoint, 1);
    }
    if (shown.size() > longestShownAddress) {
        // Keeps (longestShownAddress - 1) / 2 characters at each end around an ellipsis, so for an
        // odd limit the result is exactly the limit long.
        const qsizetype half = (longestShownAddress - 1) / 2;
        shown = shown.left(half) + QChar(0x2026) + shown.right(half);
    }
    return shown;
}

SignInCallbackGate::SignInCallbackGate(SignInAttempts& attempts, Actions actions)
    : m_attempts(attempts)
    , m_actions(std::move(actions)) {}

bool SignInCallbackGate::handle(const QString& text) {
    const std::optional<StoredSession> session = AuthURLHandler::parseCallback(text);
    // Text that is not a callback returns false; every callback returns true, even when it is
    // dropped.
    if (!session)
        return false;
    if (m_attempts.vouchesFor(AuthURLHandler::state(text))) {
        m_actions.save(*session);
        return true;
    }
    // While a question is pending, further unvouched callbacks are only logged and dropped.
    if (m_asking) {
        m_log.info(QStringLiteral("sign_in_confirmation_busy"));
        return true;
    }
    startDetached(confirmThenSave(*session), LogCategory::Auth, QStringLiteral("sign_in_confirmation"));
    return true;
}

QCoro::Task<void> SignInCallbackGate::confirmThenSave(StoredSession session) {
    const Lifetime::Watch watch = m_lifetime.watch();
    m_asking = true;
    QString email;
    try {
        // Any failure to fetch leaves email empty, which is then treated as an unknown account.
        email = co_await m_actions.fetchEmail(session.accessToken);
    } catch (const std::exception&) {
    }
    // If the gate is gone, the coroutine returns without touching any member.
    if (!watch.alive())
        co_return;
    if (email.isEmpty()) {
        m_asking = false;
        m_log.error(QStringLiteral("sign_in_confirmation_failed reason=account_unknown"));
        co_return;
    }
    // An address that hides characters is made to pass for another: nobody is asked about it.
    if (hasHiddenCharacters(email)) {
        m_asking = false;
        m_log.error(QStringLiteral("sign_in_confirmation_failed reason=address_hides_characters"));
        co_return;
    }
    m_log.info(QStringLiteral("sign_in_confirmation_asked"));
    bool confirmed = false;
    try {
        // A question that throws counts as a no.
        confirmed = co_await m_actions.confirm(email);
    } catch (const std::exception&) {
        m_log.error(QStringLiteral("sign_in_confirmation_failed reason=question_failed"));
    }
    if (!watch.alive())
        co_return;
    // m_asking is cleared only after the answer, so a later callback can ask again.
    m_asking = false;
    m_log.info(QStringLiteral("sign_in_confirmation_answered confirmed=%1").arg(confirmed ? "yes" : "no"));
    if (confirmed)
        m_actions.save(session);
}

} // namespace parlanote
