#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

namespace parlanote {

class AccountStore;
class MeService;
class SecretServiceSessionStore;
class SettingsModel;
class SignInAttempts;
class SignInCallbackGate;
class SupabaseAuthService;
class CloudEngineSettings;
class EngineSettingsService;
class VocabularyClient;
struct PlatformServices;
struct StoredSession;

// The account on this computer: the stored session and the service that refreshes it, the account
// endpoint, sign-in links from the browser, sign-out and deletion. What the rest of the application does
// when the account changes is in the hooks the application sets. Main thread.
class AccountModule : public QObject {
    Q_OBJECT

public:
    AccountModule(PlatformServices& platform, SettingsModel& settings, AccountStore& account);
    ~AccountModule() override;

    SupabaseAuthService& auth() { return *m_auth; }
    MeService& me() { return *m_me; }
    VocabularyClient& vocabularyClient() { return *m_vocabularyClient; }
    // The local cloud's engines, where the API is the local cloud on this machine; else none.
    EngineSettingsService* engineSettings();
    SignInAttempts& signInAttempts() { return *m_signInAttempts; }

    // Reads the stored session (the desktop's keyring answers asynchronously); nothing about the account is
    // known before it finished.
    QCoro::Task<void> openSessionStore();
    // At the end: the session's last change still being written gets a moment to reach the keyring.
    void finishSessionWrites();

    // False when the text is not a sign-in callback.
    bool openSignInLink(const QString& text);
    // The session ends at the server first, then here.
    QCoro::Task<void> signOut();
    // Signs out here without asking the server (it already refused the session, or the account is gone).
    void endSession();
    // Deletes the account at the server, then signs out; throws MeServiceError and leaves everything as it
    // was when the server refuses.
    QCoro::Task<void> deleteAccount();
    // The command line's deletion: the outcome goes to the log, as nobody waits for it.
    QCoro::Task<void> deleteAccountAndLog();

    // Before a session ends, for whatever still uses it.
    std::function<void()> beforeSessionEnds = [] {};
    // A new session was saved; `replacing` when it took another one's place.
    std::function<void(bool replacing)> onSignedIn = [](bool) {};
    std::function<void()> onSignedOut = [] {};
    // The account is gone at the server: nothing of it may stay here.
    std::function<void()> onDeleted = [] {};
    // Something the user must hear of, with no page to show it on.
    std::function<void(const QString& message)> onNotice = [](const QString&) {};

private:
    void saveSession(const StoredSession& session);

    PlatformServices& m_platform;
    AccountStore& m_account;
    std::unique_ptr<SecretServiceSessionStore> m_sessionStore;
    std::unique_ptr<SupabaseAuthService> m_auth;
    std::unique_ptr<MeService> m_me;
    std::unique_ptr<VocabularyClient> m_vocabularyClient;
    std::unique_ptr<CloudEngineSettings> m_engineSettings;
    std::unique_ptr<SignInAttempts> m_signInAttempts;
    std::unique_ptr<SignInCallbackGate> m_signInGate;
};

} // namespace parlanote
