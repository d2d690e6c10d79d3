/*
 * Drives the product's end-to-end tests from outside. It starts the local cloud, the application
 * and a target editor as child processes, each gathering its merged output. Progress is judged by
 * counting marker lines in that output. Speech is a WAV file played into the virtual microphone,
 * and keys go through xdotool or wtype. Sign-in posts the cloud's form and hands the callback to a
 * second launch. start() has to run first because it sets the port every later request uses, and
 * the dictation helpers read m_app, so startApp() must have run before them.
 */
#include "DictationSession.h"

#include "core/auth/LocalSignInSecret.h"
#include "support/DesktopQueries.h"
#include "support/TerminalTarget.h"
#include "support/TestSpeech.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTcpServer>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <httplib.h>

namespace parlanote::test {

namespace {
// How long a step that needs the application, the local cloud and the desktop to answer may take when
// both cores are busy with something else: a cap, never a wait.
constexpr int busyMachineLimitMs = 30000;
} // namespace

// Checks done() every 20 ms and turns the event loop in between, so Child output keeps arriving
// while it waits. For example, with limitMs 50, done() is checked at 0, 20, 40 and 60 ms waited,
// and the call returns false at the check at 60.
bool waitUntil(const std::function<bool()>& done, int limitMs) {
    for (int waited = 0; !done(); waited += 20) {
        if (waited >= limitMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// The build folder the running test or benchmark belongs to: the one holding the application.
QString buildDir() {
    QDir folder(QCoreApplication::applicationDirPath());
    // Climbs from the test binary's folder to the first parent holding the application. If none
    // holds it, cdUp() fails at the root and the root is returned.
    while (!folder.exists("src/app/parlanote") && folder.cdUp()) {
    }
    return folder.path();
}

bool onWayland() {
    // A session with both displays set counts as X11, so XWayland sessions use xdotool.
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("DISPLAY");
}

bool run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment, int limitMs) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // False on a start failure, on a timeout, or on any non-zero exit code.
    return process.waitForFinished(limitMs) && process.exitCode() == 0;
}

Child::Child(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    m_process.setProcessEnvironment(environment);
    // Standard error is merged in because QT_FORCE_STDERR_LOGGING sends the application's log
    // lines there.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Output is appended only when the event loop delivers readyRead, which is why output() and
    // waitUntil() both turn the loop.
    QObject::connect(&m_process, &QProcess::readyRead, [this] { m_output += m_process.readAll(); });
    m_process.start(program, arguments);
}

Child::~Child() {
    // Terminates first so the process can exit cleanly. It is killed only after 5 s, then reaped
    // for up to 2 s more.
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(2000);
}

QString Child::output() {
    // Delivers pending readyRead signals so the returned text includes what the process has
    // written so far.
    QCoreApplication::processEvents();
    return QString::fromUtf8(m_output);
}

bool Child::waitFor(const QString& text, int limitMs) {
    return waitUntil([&] { return output().contains(text); }, limitMs);
}

bool DictationSession::start() {
    m_speechFile = speakToWav(sentence, m_speech.path(), "sentence");
    // The port is derived from the pid so that parallel runs differ. For example, pid 123456 gives
    // 18000 + 456 = 18456. Pids that differ by a multiple of 1000 share a port.
    m_port = 18000 + int(QCoreApplication::applicationPid() % 1000);
    // Short-circuits, so the cloud is not started when the speech file could not be made.
    return !m_speechFile.isEmpty() && startCloud();
}

bool DictationSession::startCloud(const QProcessEnvironment& environment) {
    // The database sits in m_home, so stopping and restarting the cloud keeps its accounts.
    m_cloud = std::make_unique<Child>(
        buildDir() + "/src/devcloud/parlanote-devcloud",
        QStringList{"--port", QString::number(m_port), "--db", m_home.filePath("cloud.sqlite"), "--test-controls"},
        environment);
    return m_cloud->waitFor("listening");
}

bool DictationSession::startSpeechServer() {
    // Port 0 makes the system choose a free port. The probe is closed so the second cloud can bind
    // that port itself.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return false;
    const quint16 port = probe.serverPort();
    probe.close();
    m_speechServer = std::make_unique<Child>(buildDir() + "/src/devcloud/parlanote-devcloud",
                                             QStringList{"--port", QString::number(port), "--db", ":memory:"},
                                             QProcessEnvironment::systemEnvironment());
    QFile secret(LocalSignInSecret::path(port));
    // The sign-in secret is read only after the server reports listening.
    if (!m_speechServer->waitFor("listening") || !secret.open(QIODevice::ReadOnly))
        return false;
    const auto page =
        httplib::Client("127.0.0.1", port)
            .Post("/signin", "email=engine%40example.com&secret=" + secret.readAll().trimmed().toStdString(),
                  "application/x-www-form-urlencoded");
    if (!page)
        return false;
    m_speechServerKey =
        QUrlQuery(QUrl(QString::fromStdString(page->get_header_value("Location")))).queryItemValue("access_token");

    QDir().mkpath(m_cloudConfig.filePath("parlanote-devcloud"));
    // QSaveFile writes to a temporary file and renames it on commit(), so the cloud never reads a
    // half-written engine file. The file holds the key, so only its owner may read it.
    QSaveFile engines(m_cloudConfig.filePath("parlanote-devcloud/engines.json"));
    if (m_speechServerKey.isEmpty() || !engines.open(QIODevice::WriteOnly) ||
        !engines.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return false;
    const QJsonObject recognizer{{"url", QString("http://127.0.0.1:%1").arg(port)}, {"key", m_speechServerKey}};
    engines.write(QJsonDocument(QJsonObject{{"recognizer", recognizer}}).toJson());
    if (!engines.commit())
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The first cloud is restarted with its config home pointing at m_cloudConfig, which is where
    // it finds engines.json. It keeps the same port and database.
    environment.insert("XDG_CONFIG_HOME", m_cloudConfig.path());
    stopCloud();
    return startCloud(environment);
}

bool DictationSession::forgetSpeechServer() {
    m_speechServer.reset();
    stopCloud();
    // Restarted with the system environment, so the engine file in m_cloudConfig is no longer
    // seen.
    return startCloud();
}

void DictationSession::stop() {
    // The editor and the application go before the cloud they talk to.
    m_target.reset();
    m_app.reset();
    m_cloud.reset();
}

QProcessEnvironment DictationSession::appEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Each XDG folder lives under m_home, so the application's settings, data and cache are
    // separate from the desktop user's and are gone with the temporary folder.
    environment.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
    environment.insert("XDG_DATA_HOME", m_home.filePath("data"));
    environment.insert("XDG_CACHE_HOME", m_home.filePath("cache"));
    environment.insert("QT_FORCE_STDERR_LOGGING", "1");
    // Freed memory goes back at once, so that the application's own growth shows.
    environment.insert("ASAN_OPTIONS", "detect_leaks=0:quarantine_size_mb=0:thread_local_quarantine_size_kb=0");
    // Both are removed so the application picks its platform and accessibility from the session,
    // not from the test's own environment.
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    return environment;
}

QStringList DictationSession::leftoverRecordings() const {
    // Recordings are looked up in the runtime folder, not m_home. Names starting with parlanote_
    // belong to dictations under way; names starting with failed_ (below) are kept for retry.
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/parlanote";
    return QDir(folder).entryList({"parlanote_*"}, QDir::Files);
}

QStringList DictationSession::keptRecordings() const {
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/parlanote";
    return QDir(folder).entryList({"failed_*"}, QDir::Files);
}

QString DictationSession::retryFromCommandLine() {
    QProcess retry;
    retry.setProcessEnvironment(appEnvironment());
    retry.start(buildDir() + "/src/app/parlanote", {"--retry"});
    // Empty on a 20 s timeout or on a non-zero exit, so callers can tell a failure from a printed
    // line.
    if (!retry.waitForFinished(20000) || retry.exitCode() != 0)
        return {};
    return QString::fromUtf8(retry.readAllStandardOutput()).trimmed();
}

void DictationSession::writeSettings(const QJsonObject& extra) {
    // A returning user unless the test says otherwise: the first-run walk-through is behind them.
    QJsonObject settings{{"apiBaseURLOverride", QString("http://127.0.0.1:%1").arg(m_port)},
                         {"onboardingCompleted", true}};
    // Keys in extra replace the defaults. For example, {"onboardingCompleted": false} brings the
    // first-run walk-through back.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        settings.insert(it.key(), it.value());
    QDir().mkpath(m_home.filePath("config/Parlanote"));
    QFile file(m_home.filePath("config/Parlanote/defaults.json"));
    // Truncate drops settings an earlier test wrote. A failed open leaves the old file in place.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(settings).toJson());
}

bool DictationSession::startApp(const QJsonObject& settings) {
    // The running instance is stopped before its settings change, because a second launch hands
    // its arguments to a running one instead of starting fresh.
    m_app.reset();
    writeSettings(settings);
    m_app = std::make_unique<Child>(buildDir() + "/src/app/parlanote", QStringList{}, appEnvironment());
    return m_app->waitFor("app_ready");
}

bool DictationSession::signInBySecondLaunch(const QString& email) {
    httplib::Client browser("127.0.0.1", m_port);
    const auto page = browser.Post("/signin", signInForm(email), "application/x-www-form-urlencoded");
    if (!page)
        return false;
    // Counts are taken before the launch so that only lines logged after it count.
    const int before = m_app->count("sign_in_callback_saved");
    const int asked = m_app->count("sign_in_confirmation_asked");
    const QString callback = QString::fromStdString(page->get_header_value("Location"));
    // The second launch gets the callback URL as its argument and hands it to the running
    // application.
    if (!run(buildDir() + "/src/app/parlanote", {callback}, appEnvironment()))
        return false;
    // A link the application did not open: it asks before it signs in.
    if (!confirmSignInQuestion(asked))
        return false;
    return waitUntil([&] { return m_app->count("sign_in_callback_saved") > before; }, busyMachineLimitMs);
}

// What the sign-in page posts: the address and the local cloud's secret, which this user can read.
std::string DictationSession::signInForm(const QString& email) const {
    QFile secret(LocalSignInSecret::path(m_port));
    secret.open(QIODevice::ReadOnly);
    return ("email=" + QUrl::toPercentEncoding(email) + "&secret=" + secret.readAll().trimmed()).toStdString();
}

bool DictationSession::ensureSignedIn() {
    // Short-circuits: with a keyring entry present, no sign-in happens.
    return !storedSession().isEmpty() || signInBySecondLaunch();
}

// The application's entry as QtKeychain writes it: base64 under "server" and "user".
QByteArray DictationSession::storedSession() const {
    QProcess lookup;
    lookup.start("secret-tool", {"lookup", "server", "Parlanote", "user", "session"});
    // Empty after a 10 s timeout or when secret-tool finds no entry.
    if (!lookup.waitForFinished(10000))
        return {};
    return QByteArray::fromBase64(lookup.readAllStandardOutput().trimmed());
}

void DictationSession::forgetStoredSession() {
    // The running application goes first: a keyring write it still has pending lands after ours.
    m_app.reset();
    run("secret-tool", {"clear", "server", "Parlanote", "user", "session"});
    // Both stores are cleared, so the next start finds the session in neither the keyring nor the
    // file.
    QFile::remove(sessionFile());
}

bool DictationSession::confirmSignInQuestion(int askedBefore) {
    // Snapshot taken before waiting, to tell whether the callback was saved before the answer.
    const int saved = m_app->count("sign_in_callback_saved");
    if (!waitUntil([&] { return m_app->count("sign_in_confirmation_asked") > askedBefore; }, busyMachineLimitMs))
        return false;
    // A session saved before the question was answered counts as failure: it must wait for the
    // user's yes.
    if (m_app->count("sign_in_callback_saved") != saved)
        return false;
    if (onWayland()) // sway focuses the question; a virtual keyboard answers it
        return waitUntil([] { return focusedWaylandWindow().startsWith("Parlanote sign-in|"); }, busyMachineLimitMs) &&
               typeOnWayland({"-M", "alt", "s", "-m", "alt"});
    // On X11 xdotool finds the question by its title, activates it, and sends Alt+S with the
    // user's held modifiers cleared.
    return press({"search", "--sync", "--name", "Parlanote sign-in", "windowactivate", "--sync", "key",
                  "--clearmodifiers", "alt+s"});
}

// Each wtype brings a keyboard of its own, and Qt drops the first key after the keyboard changes: a key
// nobody uses goes first.
bool typeOnWayland(const QStringList& wtypeArguments) {
    return run("wtype", QStringList{"-k", "F24"} + wtypeArguments);
}

bool DictationSession::command(const QString& name) {
    // For example, "toggle" becomes a launch with "--toggle", which the running instance acts on.
    return run(buildDir() + "/src/app/parlanote", {"--" + name}, appEnvironment());
}

bool DictationSession::dictateWithCommands(const QString& speech) {
    const int idleBefore = m_app->count("flow_phase phase=0");
    const int recordingBefore = m_app->count("flow_phase phase=1");
    // Waits up to 5 s for recording (phase 1) to start before playing any speech, so no word is
    // spoken into nothing.
    if (!command("toggle") || !waitUntil([&] { return m_app->count("flow_phase phase=1") > recordingBefore; }, 5000))
        return false;
    if (!speak(speech) || !command("toggle"))
        return false;
    // Success means the flow came back to idle (phase 0), whatever reached the target.
    return waitUntil([&] { return m_app->count("flow_phase phase=0") > idleBefore; }, 30000);
}

bool DictationSession::startTarget(TargetExposure exposure, bool password) {
    m_target.reset();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    // onBus forces accessibility on, offBus points D-Bus at a socket that does not exist, and
    // followsBus keeps the session's own settings.
    if (exposure == TargetExposure::onBus)
        environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    if (exposure == TargetExposure::offBus)
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    // The previous output file is removed so targetText() shows only what this editor received.
    QFile::remove(m_home.filePath("target.txt"));
    QStringList arguments{m_home.filePath("target.txt")};
    if (password)
        arguments << "--password";
    m_target = std::make_unique<Child>(buildDir() + "/tests/desktop/qt_text_target", arguments, environment);
    return m_target->waitFor("ready");
}

QString DictationSession::dictateIntoTerminal(const QString& emulator) {
    // The editor is stopped first so the terminal can take the focus.
    stopTarget();
    TerminalTarget terminal(emulator);
    const auto focused = [&] {
        return onWayland() ? focusedWaylandWindow().startsWith(terminal.title() + u'|')
                           : activeWindowName() == terminal.title();
    };
    if (!terminal.started() || !waitUntil(focused, 30000))
        return QStringLiteral("(the terminal did not get the focus)");
    // Wayland gives applications no shortcut here: the commands are it.
    if (!(onWayland() ? dictateWithCommands() : dictateWithShortcut()))
        return QStringLiteral("(the dictation did not end)");
    // Waits up to 10 s for text but returns whatever the terminal has, even if it is empty.
    waitUntil([&] { return !terminal.typed().isEmpty(); }, 10000);
    return terminal.typed();
}

QString DictationSession::targetText() const {
    QFile file(m_home.filePath("target.txt"));
    // Empty when the editor wrote no file.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool DictationSession::speak(const QString& speech) {
    // Long speech plays as long as it lasts.
    return run("paplay", {"-d", "mic_in", speech.isEmpty() ? m_speechFile : speech},
               QProcessEnvironment::systemEnvironment(), 180000);
}

QString DictationSession::speakToFile(const QString& text, const QString& name) {
    return speakToWav(text, m_speech.path(), name);
}

bool DictationSession::dictateWithShortcut(const QString& speech) {
    const int idleBefore = m_app->count("flow_phase phase=0");
    // Counted before the first press, so only an idle phase reached after this dictation counts.
    return recordWithShortcut(speech) &&
           waitUntil([&] { return m_app->count("flow_phase phase=0") > idleBefore; }, 30000);
}

bool DictationSession::recordWithShortcut(const QString& speech) {
    const int recordingBefore = m_app->count("flow_phase phase=1");
    const int processingBefore = m_app->count("flow_phase phase=2");
    if (!press({"key", "alt+space"}) ||
        !waitUntil([&] { return m_app->count("flow_phase phase=1") > recordingBefore; }, 5000))
        return false;
    if (!speak(speech) || !press({"key", "alt+space"}))
        return false;
    // Returns once processing (phase 2) begins, without waiting for the text to land.
    return waitUntil([&] { return m_app->count("flow_phase phase=2") > processingBefore; }, 5000);
}

bool DictationSession::dictateSpeakingAtThePress(const QString& speech) {
    const int idleBefore = m_app->count("flow_phase phase=0");
    QProcess player;
    // The player is started without waiting for it, so the first press comes while it is already
    // playing.
    player.start("paplay", {"-d", "mic_in", speech.isEmpty() ? m_speechFile : speech});
    // The second press waits until the player has finished, or for up to 20 s.
    if (!press({"key", "alt+space"}) || !player.waitForFinished(20000) || !press({"key", "alt+space"}))
        return false;
    return waitUntil([&] { return m_app->count("flow_phase phase=0") > idleBefore; }, 30000);
}

int DictationSession::longestStallMs() {
    const QString marker = QStringLiteral("flow_main_thread_longest_stall ms=");
    const QString output = m_app->output();
    // The last marker belongs to the latest dictation. For example, "…stall ms=42\n" gives 42. A
    // missing marker gives -1.
    const qsizetype at = output.lastIndexOf(marker);
    return at < 0 ? -1 : output.mid(at + marker.size()).section(u'\n', 0, 0).trimmed().toInt();
}

bool DictationSession::clearFaults() {
    httplib::Client admin("127.0.0.1", m_port);
    // Removes every injected fault. Only a 204 answer counts as success.
    const auto answer = admin.Delete("/_admin/faults", {{"X-Parlanote-Admin", "1"}});
    return answer && answer->status == 204;
}

bool DictationSession::addFault(const QString& path, int count, int status, bool drop) {
    httplib::Client admin("127.0.0.1", m_port);
    // For example, addFault("/v1/transcribe", 2, 503) gives
    // {"path":"/v1/transcribe","count":2,"status":503,"drop":false}.
    const std::string body = QString("{\"path\":\"%1\",\"count\":%2,\"status\":%3,\"drop\":%4}")
                                 .arg(path)
                                 .arg(count)
                                 .arg(status)
                                 .arg(drop ? "true" : "false")
                                 .toStdString();
    const auto answer = admin.Post("/_admin/faults", {{"X-Parlanote-Admin", "1"}}, body, "application/json");
    return answer && answer->status == 204;
}

} // namespace parlanote::test
