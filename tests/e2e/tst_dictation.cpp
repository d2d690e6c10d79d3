// The whole product inside scripts/desktop-session: the application, the local cloud, a target editor,
// speech played into the virtual microphone and the shortcut pressed with XTest.
#include "support/TestSpeech.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <httplib.h>

using namespace parlanote::test;

namespace {

QString buildDir() {
    return QCoreApplication::applicationDirPath() + "/../..";
}

bool run(const QString& program, const QStringList& arguments,
         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    return process.waitForFinished(20000) && process.exitCode() == 0;
}

// A process whose standard error is collected as it runs.
class Child {
public:
    Child(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&m_process, &QProcess::readyRead, [this] { m_output += m_process.readAll(); });
        m_process.start(program, arguments);
    }
    ~Child() {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
    QString output() {
        QCoreApplication::processEvents();
        return QString::fromUtf8(m_output);
    }
    bool waitFor(const QString& text, int limitMs = 15000) {
        for (int waited = 0; waited < limitMs; waited += 20) {
            if (output().contains(text))
                return true;
            QTest::qWait(20);
        }
        return false;
    }
    int count(const QString& text) { return int(output().count(text)); }
    qint64 processId() const { return m_process.processId(); }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace

class DictationTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QTemporaryDir m_speech;
    std::unique_ptr<Child> m_cloud;
    std::unique_ptr<Child> m_app;
    std::unique_ptr<Child> m_target;
    int m_port = 0;
    QString m_sentence = "please send the quarterly report by friday";
    QString m_speechFile;

    QProcessEnvironment appEnvironment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        environment.insert("XDG_DATA_HOME", m_home.filePath("data"));
        environment.insert("XDG_CACHE_HOME", m_home.filePath("cache"));
        environment.insert("QT_FORCE_STDERR_LOGGING", "1");
        // Freed memory goes back at once, so that the application's own growth shows.
        environment.insert("ASAN_OPTIONS", "detect_leaks=0:quarantine_size_mb=0:thread_local_quarantine_size_kb=0");
        environment.remove("QT_QPA_PLATFORM");
        return environment;
    }
    QString recordingsFolder() const { return qEnvironmentVariable("XDG_RUNTIME_DIR") + "/parlanote"; }
    QStringList leftoverRecordings() const { return QDir(recordingsFolder()).entryList({"*.m4a"}, QDir::Files); }

    void writeSettings(const QJsonObject& extra) {
        QJsonObject settings{{"apiBaseURLOverride", QString("http://127.0.0.1:%1").arg(m_port)}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            settings.insert(it.key(), it.value());
        QDir().mkpath(m_home.filePath("config/Parlanote"));
        QFile file(m_home.filePath("config/Parlanote/defaults.json"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(settings).toJson());
    }
    void startApp(const QJsonObject& settings = {}) {
        m_app.reset();
        writeSettings(settings);
        m_app = std::make_unique<Child>(buildDir() + "/src/app/parlanote", QStringList{}, appEnvironment());
        QVERIFY2(m_app->waitFor("app_ready"), qPrintable(m_app->output()));
    }
    void startTarget(bool onBus = true) {
        m_target.reset();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_QPA_PLATFORM");
        environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", onBus ? "1" : "0");
        if (!onBus)
            environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        QFile::remove(m_home.filePath("target.txt"));
        m_target = std::make_unique<Child>(buildDir() + "/tests/desktop/qt_text_target",
                                           QStringList{m_home.filePath("target.txt")}, environment);
        QVERIFY(m_target->waitFor("ready"));
    }
    QString targetText() const {
        QFile file(m_home.filePath("target.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    int uploads() { return m_cloud->count("POST /v1/transcribe"); }
    void press(const QStringList& keys) { QVERIFY(run("xdotool", keys)); }
    void speak() { QVERIFY(run("paplay", {"-d", "mic_in", m_speechFile})); }
    void waitForPhase(int phase) { QVERIFY(m_app->waitFor(QString("flow_phase phase=%1").arg(phase))); }
    // One dictation by the toggle shortcut: press, speak, press; waits until the flow is idle again.
    void dictateWithShortcut(const QString& speech = {}) {
        const int idleBefore = m_app->count("flow_phase phase=0");
        const int recordingBefore = m_app->count("flow_phase phase=1");
        press({"key", "alt+space"});
        QTRY_VERIFY(m_app->count("flow_phase phase=1") > recordingBefore);
        QVERIFY(run("paplay", {"-d", "mic_in", speech.isEmpty() ? m_speechFile : speech}));
        press({"key", "alt+space"});
        QTRY_VERIFY_WITH_TIMEOUT(m_app->count("flow_phase phase=0") > idleBefore, 30000);
    }

private slots:
    void initTestCase() {
        m_speechFile = speakToWav(m_sentence, m_speech.path(), "sentence");
        QVERIFY(!m_speechFile.isEmpty());
        m_port = 18000 + int(QCoreApplication::applicationPid() % 1000);
        m_cloud = std::make_unique<Child>(
            buildDir() + "/src/devcloud/parlanote-devcloud",
            QStringList{"--port", QString::number(m_port), "--db", m_home.filePath("cloud.sqlite")},
            QProcessEnvironment::systemEnvironment());
        QVERIFY(m_cloud->waitFor("listening"));
        startApp();
    }

    void signInThroughTheWebPage() {
        // The browser's part: post the form and take the redirect the page answers with.
        httplib::Client browser("127.0.0.1", m_port);
        const auto page = browser.Post("/signin", "email=e2e%40example.com", "application/x-www-form-urlencoded");
        const QString callback = QString::fromStdString(page->get_header_value("Location"));
        QVERIFY(callback.startsWith("parlanote-auth://auth/callback?"));

        // The desktop's part: the scheme handler starts Parlanote, which hands the URL to the running one.
        const QString applications = m_home.filePath("data/applications");
        QDir().mkpath(applications);
        QFile desktop(applications + "/parlanote.desktop");
        QVERIFY(desktop.open(QIODevice::WriteOnly));
        desktop.write(QString("[Desktop Entry]\nType=Application\nName=Parlanote\nExec=%1 %u\n"
                              "MimeType=x-scheme-handler/parlanote-auth;\n")
                          .arg(buildDir() + "/src/app/parlanote")
                          .toUtf8());
        desktop.close();
        QVERIFY(run("xdg-mime", {"default", "parlanote.desktop", "x-scheme-handler/parlanote-auth"}, appEnvironment()));
        QVERIFY(run("xdg-open", {callback}, appEnvironment()));
        QVERIFY(m_app->waitFor("sign_in_callback_saved"));
        QVERIFY(QFile::exists(m_home.filePath("data/Parlanote/.session.json")));
    }

    void toggleDictationLandsThroughAccessibility() {
        startTarget(true);
        dictateWithShortcut();
        QTRY_VERIFY_WITH_TIMEOUT(!targetText().isEmpty(), 10000);
        qInfo("landed: \"%s\"", qPrintable(targetText()));
        QVERIFY2(wordErrorRate(m_sentence, targetText()) <= 0.35, qPrintable(targetText()));
        QVERIFY(!m_app->output().contains("flow_paste_unconfirmed"));
        QCOMPARE(leftoverRecordings(), QStringList{});
    }

    void targetOffTheBusGetsItThroughTheClipboard() {
        startTarget(false);
        dictateWithShortcut();
        QTRY_VERIFY_WITH_TIMEOUT(!targetText().isEmpty(), 10000);
        QVERIFY2(wordErrorRate(m_sentence, targetText()) <= 0.35, qPrintable(targetText()));
        QVERIFY(m_app->output().contains("flow_paste_unconfirmed result=noFocusedElement"));
        QCOMPARE(leftoverRecordings(), QStringList{});
    }

    void escapeCancelsAndSilenceUploadsNothing() {
        startTarget(true);
        const int before = uploads();
        press({"key", "alt+space"});
        QTRY_VERIFY(m_app->count("flow_phase phase=1") > 0);
        speak();
        press({"key", "Escape"});
        QVERIFY(m_app->waitFor("flow_recording_cancelled"));

        press({"key", "alt+space"});
        QTest::qWait(800); // a moment of silence
        press({"key", "alt+space"});
        QVERIFY(m_app->waitFor("flow_skipped_silence"));
        QCOMPARE(uploads(), before);
        QCOMPARE(targetText(), QString());
        QCOMPARE(leftoverRecordings(), QStringList{});
    }

    void twoServerErrorsAreRetried() {
        startTarget(true);
        httplib::Client admin("127.0.0.1", m_port);
        QCOMPARE(
            admin
                .Post("/_admin/faults", "{\"path\":\"/v1/transcribe\",\"count\":2,\"status\":503}", "application/json")
                ->status,
            204);
        dictateWithShortcut();
        QTRY_VERIFY_WITH_TIMEOUT(!targetText().isEmpty(), 10000);
        QVERIFY(m_app->output().contains("transcribe_retry attempt=2"));
        QCOMPARE(leftoverRecordings(), QStringList{});
    }

    void controlCommandsDriveTheFlow() {
        startTarget(true);
        QVERIFY(run(buildDir() + "/src/app/parlanote", {"--toggle"}, appEnvironment()));
        QTRY_VERIFY(m_app->count("flow_phase phase=1") > 0);
        speak();
        QVERIFY(run(buildDir() + "/src/app/parlanote", {"--toggle"}, appEnvironment()));
        QTRY_VERIFY_WITH_TIMEOUT(!targetText().isEmpty(), 30000);
        QVERIFY2(wordErrorRate(m_sentence, targetText()) <= 0.35, qPrintable(targetText()));
    }

    void holdModeWithOptionAlone() {
        startApp({{"recordingMode", "hold"}});
        startTarget(true);
        press({"keydown", "alt"});
        QTRY_VERIFY(m_app->count("flow_phase phase=1") > 0);
        speak();
        press({"keyup", "alt"});
        QTRY_VERIFY_WITH_TIMEOUT(!targetText().isEmpty(), 30000);
        QVERIFY2(wordErrorRate(m_sentence, targetText()) <= 0.35, qPrintable(targetText()));
        QCOMPARE(leftoverRecordings(), QStringList{});
    }

    void signedOutInsertsNothing() {
        QFile::remove(m_home.filePath("data/Parlanote/.session.json"));
        startApp();
        startTarget(true);
        const int before = uploads();
        dictateWithShortcut();
        QVERIFY(m_app->waitFor("flow_transcribe_failed type=CloudError detail=missing_token"));
        QCOMPARE(uploads(), before);
        QTest::qWait(300);
        QCOMPARE(targetText(), QString());
        QVERIFY(!QFile::exists(m_home.filePath("data/Parlanote/.session.json")));
        QCOMPARE(leftoverRecordings(), QStringList{});
    }

    void manyDictationsKeepMemoryFlat() {
        startApp();
        // Signed in again (the test before signed out): a second launch hands the callback over.
        httplib::Client browser("127.0.0.1", m_port);
        const auto page = browser.Post("/signin", "email=e2e%40example.com", "application/x-www-form-urlencoded");
        QVERIFY(run(buildDir() + "/src/app/parlanote", {QString::fromStdString(page->get_header_value("Location"))},
                    appEnvironment()));
        QVERIFY(m_app->waitFor("sign_in_callback_saved"));
        startTarget(true);
        const int uploadsBefore = uploads();
        const QString hello = speakToWav("hello", m_speech.path(), "hello");
        const auto residentKiB = [this] {
            QFile status(QString("/proc/%1/status").arg(m_app->processId()));
            status.open(QIODevice::ReadOnly);
            const auto match = QRegularExpression("VmRSS:\\s+(\\d+)").match(QString::fromLatin1(status.readAll()));
            return match.captured(1).toLongLong();
        };
        for (int i = 0; i < 10; ++i)
            dictateWithShortcut(hello);
        const qint64 warm = residentKiB();
        for (int i = 10; i < 50; ++i)
            dictateWithShortcut(hello);
        const qint64 after = residentKiB();
        qInfo("resident memory after 10 dictations %lld KiB, after 50 %lld KiB", warm, after);
        QVERIFY2(after - warm < 8 * 1024, qPrintable(QString::number(after - warm)));
        QCOMPARE(uploads() - uploadsBefore, 50);
        QCOMPARE(leftoverRecordings(), QStringList{});
    }

    void cleanupTestCase() {
        m_target.reset();
        m_app.reset();
        m_cloud.reset();
    }
};

QTEST_GUILESS_MAIN(DictationTest)
#include "tst_dictation.moc"
