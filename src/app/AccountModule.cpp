/*
 * Builds the account services: a session store, an auth service from the bundle, account and
 * vocabulary clients, engine settings when the base URL offers them, and a gate that turns a
 * sign-in link into a saved session. The gate gets the account's email, asks the user to confirm,
 * then calls saveSession, which stores the session and reports the sign-in. signOut tries to
 * revoke the session on the server, then always ends the local session. deleteAccount ends it only
 * after the server deletion succeeds. A QPointer skips the follow-up steps if the module is
 * destroyed during the await.
 */
#include "app/AccountModule.h"

#include "app/PlatformServices.h"
#include "core/account/AccountStore.h"
#include "core/account/MeService.h"
#include "core/auth/AuthError.h"
#include "core/auth/SignInAttempts.h"
#include "core/auth/SignInCallbackGate.h"
#include "core/auth/SupabaseAuthService.h"
#include "core/cloud/CloudEngineSettings.h"
#include "core/settings/SettingsModel.h"
#include "core/support/Logger.h"
#include "core/vocabulary/VocabularyClient.h"
#include "platform/linux/SecretServiceSessionStore.h"
#include "ui/onboarding/SignInQuestion.h"

#include <QDir>
#include <QPointer>

namespace parlanote {

namespace {
const Logger appLog(LogCategory::App);
} // namespace

AccountModule::AccountModule(PlatformServices& platform, SettingsModel& settings, AccountStore& account)
    : m_platform(platform)
    , m_account(account)
    , m_sessionStore(std::make_unique<SecretServiceSessionStore>(platform.paths.applicationDataDirectory()))
    , m_auth(SupabaseAuthService::fromBundle(platform.bundle, *m_sessionStore, platform.transport, platform.clock))
    , m_signInAttempts(std::make_unique<SignInAttempts>(platform.clock)) {
    // Read on every call, so the account and vocabulary clients follow later setting changes.
    // Engine settings get the URL once, at construction.
    const auto baseURL = [&settings] { return settings.effectiveAPIBaseURL(); };
    m_me = std::make_unique<MeService>(baseURL, *m_auth, platform.transport);
    m_vocabularyClient = std::make_unique<VocabularyClient>(baseURL, *m_auth, platform.transport);
    if (CloudEngineSettings::offeredAt(settings.effectiveAPIBaseURL()))
        m_engineSettings =
            std::make_unique<CloudEngineSettings>(settings.effectiveAPIBaseURL(), *m_auth, platform.transport);
    SignInCallbackGate::Actions actions;
    // Captures a raw pointer to m_me, which the module owns along with the gate.
    actions.fetchEmail = [me = m_me.get()](QString accessToken) { return me->fetchEmail(accessToken); };
    actions.confirm = [](QString email) { return askToSignIn(email); };
    actions.save = [this](const StoredSession& session) { saveSession(session); };
    m_signInGate = std::make_unique<SignInCallbackGate>(*m_signInAttempts, std::move(actions));
}

AccountModule::~AccountModule() = default;

QCoro::Task<void> AccountModule::openSessionStore() {
    return m_sessionStore->open();
}

void AccountModule::finishSessionWrites() {
    // Waits at most 2 s for session writes still pending.
    m_sessionStore->finishWriting(std::chrono::seconds(2));
}

bool AccountModule::openSignInLink(const QString& text) {
    return m_signInGate->handle(text);
}

void AccountModule::saveSession(const StoredSession& session) {
    // Read before saving, so it records whether a session already existed.
    const bool replacing = m_auth->hasSession();
    try {
        m_auth->store().save(session);
    } catch (const std::exception&) {
        appLog.error(QStringLiteral("sign_in_callback_save_failed"));
        onNotice(tr("Signing in did not finish: Parlanote could not save your session in %1. Check that "
                    "the folder is yours and not full, then sign in again.")
                     .arg(QDir::toNativeSeparators(m_platform.paths.applicationDataDirectory())));
        return;
    }
    m_account.setEmail(std::nullopt);
    onSignedIn(replacing);
    appLog.info(QStringLiteral("sign_in_callback_saved"));
}

// Without an answer from the server, the sign-out here still happens.
QCoro::Task<void> AccountModule::signOut() {
    // If the module is destroyed while the revoke is awaited, self becomes null and endSession is
    // skipped.
    QPointer<AccountModule> self(this);
    try {
        co_await m_auth->revokeSession();
        appLog.info(QStringLiteral("sign_out_revoked"));
    } catch (const AuthError& error) {
        appLog.error(QStringLiteral("sign_out_revoke_failed type=AuthError detail=%1").arg(error.text()));
    } catch (const std::exception& error) {
        appLog.error(QStringLiteral("sign_out_revoke_failed type=%1").arg(typeNameOf(error)));
    }
    if (self)
        self->endSession();
}

void AccountModule::endSession() {
    // Runs before m_auth->signOut(), while the session is still present.
    beforeSessionEnds();
    m_auth->signOut();
    m_account.setEmail(std::nullopt);
    onSignedOut();
    appLog.info(QStringLiteral("signed_out"));
}

QCoro::Task<void> AccountModule::deleteAccount() {
    QPointer<AccountModule> self(this);
    // A failure here throws past endSession, leaving the user signed in. deleteAccountAndLog
    // catches and logs it.
    co_await m_me->deleteAccount();
    if (!self)
        co_return;
    self->onDeleted();
    self->endSession();
}

QCoro::Task<void> AccountModule::deleteAccountAndLog() {
    try {
        co_await deleteAccount();
        appLog.info(QStringLiteral("account_deleted"));
    } catch (const Error& error) {
        appLog.error(QStringLiteral("account_delete_failed type=%1").arg(error.typeName()));
    }
}

// Null when the base URL did not offer engine settings at construction.
EngineSettingsService* AccountModule::engineSettings() {
    return m_engineSettings.get();
}

} // namespace parlanote
