#pragma once

// The whole product for the end-to-end tests: the local cloud, the application with its own settings and
// data folders, a target editor, speech played into the virtual microphone and the shortcut pressed
// with XTest. Runs inside scripts/desktop-session.
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

namespace parlanote::test {

QString buildDir();
// A Wayland session with no X server (scripts/wayland-session), and keys typed there.
bool onWayland();
bool typeOnWayland(const QStringList& wtypeArguments);
bool run(const QString& program, const QStringList& arguments,
         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(), int limitMs = 20000);
// Turns the event loop until done() holds; false when limitMs passed first.
bool waitUntil(const std::function<bool()>& done, int limitMs);

// A process whose output (standard output and error together) is collected as it runs.
class Child {
public:
    Child(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment);
    ~Child();
    QString output();
    bool waitFor(const QString& text, int limitMs = 15000);
    int count(const QString& text) { return int(output().count(text)); }
    qint64 processId() const { return m_process.processId(); }

private:
    QProcess m_process;
    QByteArray m_output;
};

// The terminal emulators dictated into on X11: xterm, and a VTE-based one.
inline void terminalEmulatorRows() {
    QTest::addColumn<QString>("emulator");
    QTest::newRow("xterm") << "xterm";
    QTest::newRow("VTE terminal") << "lxterminal";
}

class DictationSession {
public:
    enum class TargetExposure { onBus, followsBus, offBus };

    const QString sentence = QStringLiteral("please send the quarterly report by friday");

    // Speaks the sentence and starts the local cloud; false when either failed.
    bool start();
    void stop();
    // The local cloud goes away and comes back on the same port with the same accounts.
    void stopCloud() { m_cloud.reset(); }
    bool startCloud(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // A second local cloud becomes the first one's speech server (as an OpenAI-compatible one, with an
    // account's access token as its key): the first starts again with it in its engine file.
    bool startSpeechServer();
    Child& speechServer() { return *m_speechServer; }
    const QString& speechServerKey() const { return m_speechServerKey; }
    // The speech server goes away; the local cloud still points at it.
    void stopSpeechServer() { m_speechServer.reset(); }
    // The local cloud starts again with its own recogniser alone.
    bool forgetSpeechServer();

    QProcessEnvironment appEnvironment() const;
    bool startApp(const QJsonObject& settings = {});
    // Signs in as the browser and the desktop would: the sign-in page's callback handed to a second launch.
    bool signInBySecondLaunch(const QString& email = QStringLiteral("e2e@example.com"));
    // Signs in unless a session is stored already: lets any test run alone.
    bool ensureSignedIn();
    // The session the application keeps in the desktop's keyring (JSON); empty when there is none.
    QByteArray storedSession() const;
    // Where the application kept the session before the keyring, and still does where there is none.
    QString sessionFile() const { return m_home.filePath("data/Parlanote/.session.json"); }
    // Signed out behind the application's back, for its next start; stops the running application.
    void forgetStoredSession();
    std::string signInForm(const QString& email) const;
    // Answers "Sign in as …?" with Sign In once the application asks (more often than askedBefore);
    // false when it never asks or the session was saved before the answer.
    bool confirmSignInQuestion(int askedBefore);
    // The target editor; with password, a password field (a Qt QLineEdit in password mode).
    bool startTarget(TargetExposure exposure = TargetExposure::onBus, bool password = false);
    // One dictation by the shortcut (the commands on Wayland) into a terminal emulator from the distribution ("xterm",
    // "lxterminal", "foot"); returns what reached the shell in it.
    QString dictateIntoTerminal(const QString& emulator);
    void stopTarget() { m_target.reset(); }
    QString targetText() const;

    // One dictation by the toggle shortcut: press, speak, press; false when the flow did not come back
    // to idle.
    bool dictateWithShortcut(const QString& speech = {});
    bool press(const QStringList& xdotoolArguments) { return run("xdotool", xdotoolArguments); }
    // A control command handed to the running application ("toggle", "release", "cancel", "sign-out").
    bool command(const QString& name);
    // One dictation by the control commands, as on a desktop without a shortcut for Parlanote.
    bool dictateWithCommands(const QString& speech = {});
    bool speak(const QString& speech = {});
    // As dictateWithShortcut, but returns as soon as the recording is being sent.
    bool recordWithShortcut(const QString& speech = {});
    // As dictateWithShortcut, but the speech starts together with the press instead of after the
    // recording began: what a user in a hurry does.
    bool dictateSpeakingAtThePress(const QString& speech = {});
    QString speakToFile(const QString& text, const QString& name);

    // Recordings uploaded whole, and streamed dictations finished, as the cloud's log shows them.
    int uploads() { return m_cloud->count("POST /v1/transcribe "); }
    // The longest time the application's main thread was held during its last dictation (ms); -1 if none.
    int longestStallMs();
    int streamed() { return m_cloud->count("/finish 200"); }
    // The next stream's first chunk is refused: the upload has to take over.
    bool breakNextStream() { return addFault("/v1/transcribe/sessions/*", 1, 503); }
    // Recordings of dictations under way or left behind, and those kept for a retry.
    QStringList leftoverRecordings() const;
    QStringList keptRecordings() const;
    // "parlanote --retry" and the line it printed; empty when it failed.
    QString retryFromCommandLine();
    bool addFault(const QString& path, int count, int status, bool drop = false);
    bool clearFaults();

    QString homePath(const QString& name) const { return m_home.filePath(name); }
    int port() const { return m_port; }
    Child& app() { return *m_app; }
    bool hasApp() const { return m_app != nullptr; }
    Child& cloud() { return *m_cloud; }

private:
    void writeSettings(const QJsonObject& extra);

    QTemporaryDir m_home;
    QTemporaryDir m_speech;
    QString m_speechFile;
    int m_port = 0;
    std::unique_ptr<Child> m_cloud;
    std::unique_ptr<Child> m_speechServer;
    QString m_speechServerKey;
    QTemporaryDir m_cloudConfig;
    std::unique_ptr<Child> m_app;
    std::unique_ptr<Child> m_target;
};

} // namespace parlanote::test
