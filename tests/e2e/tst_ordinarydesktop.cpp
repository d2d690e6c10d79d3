// The whole product on the desktop most users have: the accessibility bus off (no screen reader), run
// inside scripts/desktop-session with PARLANOTE_A11Y_BUS=off. Also what happens when the sound server
// stops answering or dies.
#include "DictationSession.h"
#include "support/DesktopQueries.h"
#include "support/TestSpeech.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <csignal>
#include <httplib.h>

using namespace parlanote::test;

namespace {

// The private sound server of scripts/with-pulseaudio.
pid_t soundServer() {
    QFile file(qEnvironmentVariable("PARLANOTE_PULSE_DIR") + "/pid");
    return file.open(QIODevice::ReadOnly) ? pid_t(file.readAll().trimmed().toInt()) : 0;
}

bool restartSoundServer() {
    return run(qEnvironmentVariable("PARLANOTE_PULSE_DIR") + "/start", {});
}

// Parlanote's recording streams open on the sound server.
int recordingStreams() {
    QProcess pactl;
    pactl.start("pactl", {"list", "source-outputs"});
    pactl.waitForFinished(5000);
    return int(pactl.readAllStandardOutput().count("application.process.binary = \"parlanote\""));
}

// The phase the application last showed, once its log has been quiet for 1.5 s: 0 idle, 1 recording
// (processing, 2, always moves on).
int settledPhase(DictationSession& s) {
    const auto lastPhase = [&s] {
        const QString output = s.app().output();
        const qsizetype at = output.lastIndexOf("flow_phase phase=");
        return at < 0 ? 0 : output.mid(at + 17, 1).toInt();
    };
    QString before;
    QElapsedTimer quiet;
    quiet.start();
    waitUntil(
        [&] {
            const QString now = s.app().output();
            if (now != before) {
                before = now;
                quiet.restart();
            }
            return quiet.elapsed() > 1500 && lastPhase() != 2;
        },
        30000);
    return lastPhase();
}

} // namespace

class OrdinaryDesktopTest : public QObject {
    Q_OBJECT

private:
    DictationSession s;

    void openPanelFromTheTray() {
        QTRY_VERIFY(embeddedTrayIcon("parlanote"));
        const QPoint icon = embeddedTrayIcon("parlanote")->center();
        QVERIFY(run("xdotool", {"mousemove", QString::number(icon.x()), QString::number(icon.y()), "click", "1"}));
        QTRY_COMPARE(activeWindowName(), QStringLiteral("Parlanote"));
    }

    QString accessToken() const {
        return QJsonDocument::fromJson(s.storedSession()).object().value("accessToken").toString();
    }
    int meStatus(const QString& token) {
        httplib::Client cloud("127.0.0.1", s.port());
        const auto answer = cloud.Get("/v1/me", {{"Authorization", ("Bearer " + token).toStdString()}});
        return answer ? answer->status : 0;
    }

    void expectLanded(const QString& text) {
        qInfo("landed: \"%s\"", qPrintable(text));
        QVERIFY2(wordErrorRate(s.sentence, text) <= 0.35, qPrintable(text));
    }

private slots:
    void initTestCase() {
        QVERIFY(s.start());
        QVERIFY2(s.startApp({{"savedLanguages", QJsonArray{"en", "es"}}}), qPrintable(s.app().output()));
        QVERIFY(s.app().output().contains("app_permissions text_delivery=yes direct_insertion=off microphone=yes"));
        QVERIFY(s.signInBySecondLaunch());
    }

    // A click on the tray icon at the bottom of the screen opens the panel at the bottom-right corner,
    // with the keyboard focus in it; Escape closes it again.
    void trayClickOpensThePanelAtTheTray() {
        // Signing in opened the panel: Escape closes it first.
        if (windowFrame("Parlanote")) {
            QVERIFY(s.press({"key", "Escape"}));
            QTRY_VERIFY(!windowFrame("Parlanote"));
        }
        openPanelFromTheTray();
        const QRect icon = *embeddedTrayIcon("parlanote");
        QTest::qWait(400); // the slide
        const auto panel = windowFrame("Parlanote");
        QVERIFY(panel);
        qInfo("panel at %d,%d %dx%d, tray icon at %d,%d", panel->x(), panel->y(), panel->width(), panel->height(),
              icon.x(), icon.y());
        QCOMPARE(panel->width(), 360);
        QVERIFY2(panel->bottom() < icon.top() && icon.top() - panel->bottom() < 60, "not at the tray's corner");
        QVERIFY(s.press({"key", "Escape"}));
        QTRY_VERIFY(!windowFrame("Parlanote"));
    }

    // Without the bus, terminals are known by their window's class alone.
    void terminalsGetTheDictation_data() { terminalEmulatorRows(); }

    void terminalsGetTheDictation() {
        QFETCH(QString, emulator);
        const QString typed = s.dictateIntoTerminal(emulator);
        expectLanded(typed);
        QVERIFY(s.app().output().contains("paste_target application=" + emulator + " role=-"));
    }

    void qtEditorGetsTheDictationThroughThePasteChord() {
        QVERIFY(s.startTarget(DictationSession::TargetExposure::followsBus));
        QVERIFY(s.dictateWithShortcut());
        QTRY_VERIFY_WITH_TIMEOUT(!s.targetText().isEmpty(), 10000);
        expectLanded(s.targetText());
        QVERIFY(s.app().output().contains("flow_paste_unconfirmed result=noFocusedElement"));
        QVERIFY(!s.app().output().contains("accessibility_not_granted"));
        QCOMPARE(s.leftoverRecordings(), QStringList{});
    }

    void gtkEntryGetsTheDictationThroughThePasteChord() {
        s.stopTarget();
        QProcess zenity;
        zenity.start("zenity", {"--entry", "--title", "Parlanote GTK target", "--text", "Type here"});
        // GTK starts the accessibility registry on its way up, which can take a while on a busy machine.
        QTRY_VERIFY_WITH_TIMEOUT(run("xdotool", {"search", "--onlyvisible", "--name", "Parlanote GTK target"}), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), QStringLiteral("Parlanote GTK target"), 10000);
        const int pasted = s.app().count("flow_paste_unconfirmed result=noFocusedElement");
        QVERIFY(s.dictateWithShortcut());
        QCOMPARE(s.app().count("flow_paste_unconfirmed result=noFocusedElement"), pasted + 1);
        QTest::qWait(300);
        QVERIFY(s.press({"key", "Return"}));
        QVERIFY(zenity.waitForFinished(5000));
        expectLanded(QString::fromUtf8(zenity.readAllStandardOutput()).trimmed());
    }

    // Twenty presses in two seconds, by the shortcut and by the command: the application records exactly
    // when it shows it does, and a recording it shows can be stopped.
    void burstsOfPressesEndConsistent_data() {
        QTest::addColumn<bool>("shortcut");
        QTest::newRow("shortcut") << true;
        QTest::newRow("command") << false;
    }

    void burstsOfPressesEndConsistent() {
        QFETCH(bool, shortcut);
        QVERIFY(s.startTarget(DictationSession::TargetExposure::followsBus));
        QCOMPARE(recordingStreams(), 0);
        // The probe sees a recording.
        QVERIFY(run(buildDir() + "/src/app/parlanote", {"--toggle"}, s.appEnvironment()));
        QTRY_COMPARE_WITH_TIMEOUT(recordingStreams(), 1, 5000);
        QVERIFY(run(buildDir() + "/src/app/parlanote", {"--cancel"}, s.appEnvironment()));
        QTRY_COMPARE_WITH_TIMEOUT(recordingStreams(), 0, 5000);
        const qsizetype logStart = s.app().output().size();
        for (int i = 0; i < 20; ++i) {
            if (shortcut)
                QVERIFY(s.press({"key", "alt+space", "sleep", "0.1"}));
            else
                QVERIFY(run(buildDir() + "/src/app/parlanote", {"--toggle"}, s.appEnvironment()));
        }
        for (int round = 0; round < 3; ++round) {
            const int phase = settledPhase(s);
            QVERIFY2(recordingStreams() == (phase == 1 ? 1 : 0), qPrintable(s.app().output().mid(logStart)));
            if (phase == 0)
                break;
            QVERIFY(run(buildDir() + "/src/app/parlanote", {"--cancel"}, s.appEnvironment()));
        }
        QTRY_COMPARE_WITH_TIMEOUT(recordingStreams(), 0, 5000);
    }

    // A sound server that stops answering: the press fails after a bounded wait, the application keeps
    // answering, and once the server runs again so does dictation.
    void stoppedSoundServerDoesNotFreezeTheApplication() {
        QVERIFY(s.startTarget(DictationSession::TargetExposure::followsBus));
        const pid_t server = soundServer();
        QVERIFY(server > 0);
        const int recordingBefore = s.app().count("flow_phase phase=1");
        const int failed = s.app().count("flow_record_start_failed");
        QCOMPARE(::kill(server, SIGSTOP), 0);
        QVERIFY(s.press({"key", "alt+space"}));
        QTRY_COMPARE_WITH_TIMEOUT(s.app().count("flow_record_start_failed"), failed + 1, 5000);

        // The control command is answered at once and fails like a press; a press then fails in turn.
        QElapsedTimer answer;
        answer.start();
        const bool answered = run(buildDir() + "/src/app/parlanote", {"--toggle"}, s.appEnvironment());
        const qint64 toggleMs = answer.elapsed();
        QTRY_COMPARE_WITH_TIMEOUT(s.app().count("flow_record_start_failed"), failed + 2, 5000);
        answer.restart();
        QVERIFY(s.press({"key", "alt+space"}));
        QTRY_COMPARE_WITH_TIMEOUT(s.app().count("flow_record_start_failed"), failed + 3, 5000);
        const qint64 pressMs = answer.elapsed();
        ::kill(server, SIGCONT);
        qInfo("with the sound server stopped: --toggle answered in %lld ms, a press failed in %lld ms", toggleMs,
              pressMs);
        QVERIFY(answered);
        QVERIFY2(toggleMs < 2000 && pressMs < 2000, "the application was held by the sound server");
        QCOMPARE(s.app().count("flow_phase phase=1"), recordingBefore); // it never recorded
        QCOMPARE(s.leftoverRecordings(), QStringList{});

        QVERIFY2(s.dictateWithShortcut(), qPrintable(s.app().output().right(4000)));
        QTRY_VERIFY2_WITH_TIMEOUT(!s.targetText().isEmpty(), qPrintable(s.app().output().right(900)), 10000);
        expectLanded(s.targetText());
    }

    // Killed after a spoken sentence: the dictation ends at once with what was captured.
    void soundServerKilledMidRecordingKeepsTheSentence() {
        QVERIFY(s.startTarget(DictationSession::TargetExposure::followsBus));
        const int recordingBefore = s.app().count("flow_phase phase=1");
        const int idleBefore = s.app().count("flow_phase phase=0");
        QVERIFY(s.press({"key", "alt+space"}));
        QTRY_VERIFY(s.app().count("flow_phase phase=1") > recordingBefore);
        QVERIFY(s.speak());
        QCOMPARE(::kill(soundServer(), SIGKILL), 0);
        QVERIFY(s.app().waitFor("flow_capture_interrupted", 2000));
        QTRY_VERIFY_WITH_TIMEOUT(s.app().count("flow_phase phase=0") > idleBefore, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.targetText().isEmpty(), 10000);
        expectLanded(s.targetText());
        QCOMPARE(s.leftoverRecordings(), QStringList{});

        // Without a server the next press fails cleanly; with one again, dictation works.
        const int failedBefore = s.app().count("flow_record_start_failed");
        QVERIFY(s.press({"key", "alt+space"}));
        QTRY_COMPARE_WITH_TIMEOUT(s.app().count("flow_record_start_failed"), failedBefore + 1, 5000);
        QVERIFY(restartSoundServer());
        QVERIFY(s.startTarget(DictationSession::TargetExposure::followsBus));
        QVERIFY(s.dictateWithShortcut());
        QTRY_VERIFY_WITH_TIMEOUT(!s.targetText().isEmpty(), 10000);
        QCOMPARE(s.leftoverRecordings(), QStringList{});
    }

    // Translate chosen in the panel with the keyboard alone, then an English sentence lands in Spanish.
    // A dictation the cloud could not take is kept; the tray menu's "Retry last dictation" lands it once
    // the cloud is back.
    void failedDictationIsRetriedFromTheTrayMenu() {
        QVERIFY(s.startTarget(DictationSession::TargetExposure::followsBus));
        s.stopCloud();
        QVERIFY(s.dictateWithShortcut());
        QVERIFY(s.app().waitFor("flow_kept_for_retry step=transcribe recording=yes", 20000));
        QCOMPARE(s.keptRecordings().size(), 1);
        QVERIFY(s.startCloud());

        const QPoint icon = embeddedTrayIcon("parlanote")->center();
        QVERIFY(run("xdotool", {"mousemove", QString::number(icon.x()), QString::number(icon.y()), "click", "3"}));
        QTest::qWait(500); // the menu opens at the pointer; its first row is the retry
        QVERIFY(s.press({"key", "Down", "Return"}));
        QVERIFY(s.app().waitFor("flow_retry_started upload=yes", 5000));
        QTRY_VERIFY_WITH_TIMEOUT(!s.targetText().isEmpty(), 20000);
        expectLanded(s.targetText());
        QTRY_COMPARE(s.keptRecordings(), QStringList{});
    }

    void translationChosenInThePanelLandsInSpanish() {
        openPanelFromTheTray();
        QTest::qWait(300);
        // The keyboard starts on the current mode; arrows move within the modes, as between radio buttons.
        QVERIFY(s.press({"key", "--delay", "80", "Right", "Right", "space"}));    // Raw → Clean-up → Translate
        QVERIFY(s.press({"key", "--delay", "80", "Tab", "Tab", "Tab", "space"})); // From → swap → To, open
        QTest::qWait(300);
        QVERIFY(s.press({"key", "--delay", "80", "Down", "Down", "Return"})); // English → Spanish
        QTest::qWait(300);
        QVERIFY(s.press({"key", "Escape"}));
        QTRY_VERIFY(!windowFrame("Parlanote"));
        QFile file(s.homePath("config/Parlanote/defaults.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(stored.value("outputMode").toString(), QStringLiteral("translation"));
        QCOMPARE(stored.value("translateOutputLanguage").toString(), QStringLiteral("es"));

        QVERIFY(s.startTarget(DictationSession::TargetExposure::followsBus));
        QVERIFY(s.dictateWithShortcut());
        QTRY_VERIFY_WITH_TIMEOUT(!s.targetText().isEmpty(), 10000);
        qInfo("landed: \"%s\"", qPrintable(s.targetText()));
        QVERIFY2(s.targetText().contains("informe"), qPrintable(s.targetText()));
    }

    void signOutShowsInTheTray() {
        QVERIFY(s.app().output().contains("menu_account signed_in=yes"));
        QVERIFY(run(buildDir() + "/src/app/parlanote", {"--sign-out"}, s.appEnvironment()));
        QVERIFY(s.app().waitFor("signed_out"));
        QVERIFY(s.app().waitFor("menu_account signed_in=no"));
        QTRY_VERIFY(s.storedSession().isEmpty());
    }

    // A deletion the server refuses changes nothing; one it carries out ends the account and the session.
    void deletingTheAccount() {
        const int accountKnown = s.app().count("menu_account signed_in=yes");
        QVERIFY(s.signInBySecondLaunch());
        // The tray's look-up of the account after signing in is done before the fault is set for the deletion.
        QTRY_VERIFY_WITH_TIMEOUT(s.app().count("menu_account signed_in=yes") > accountKnown, 30000);
        QTRY_VERIFY(!accessToken().isEmpty());
        const QString token = accessToken();
        QCOMPARE(meStatus(token), 200);

        QVERIFY(s.addFault("/v1/me", 1, 500));
        QVERIFY(run(buildDir() + "/src/app/parlanote", {"--delete-account"}, s.appEnvironment()));
        QVERIFY(s.app().waitFor("account_delete_failed type=MeServiceError"));
        QVERIFY(!s.storedSession().isEmpty());
        QCOMPARE(meStatus(token), 200);

        const int signedOut = s.app().count("signed_out");
        QVERIFY(run(buildDir() + "/src/app/parlanote", {"--delete-account"}, s.appEnvironment()));
        QVERIFY(s.app().waitFor("account_deleted"));
        QCOMPARE(s.app().count("signed_out"), signedOut + 1);
        QTRY_VERIFY(s.storedSession().isEmpty());
        QCOMPARE(meStatus(token), 401);
    }

    void cleanupTestCase() { s.stop(); }
};

QTEST_GUILESS_MAIN(OrdinaryDesktopTest)
#include "tst_ordinarydesktop.moc"
