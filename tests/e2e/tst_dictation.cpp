// The whole product inside scripts/desktop-session with the accessibility bus on: the application, the
// local cloud, a target editor, speech played into the virtual microphone and the shortcut pressed with
// XTest.
#include "DictationSession.h"
#include "support/DesktopQueries.h"
#include "support/MprisPlayer.h"
#include "support/TestSpeech.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <atspi/atspi.h>
#include <httplib.h>

using namespace parlanote::test;

namespace {

// What a screen reader finds in the accessible description of an application's top-level window of that
// name; none when the application shows no such window on the accessibility bus.
std::optional<QString> accessibleDescription(const QString& application, const QString& window) {
    atspi_init();
    std::optional<QString> found;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    for (int i = 0; i < atspi_accessible_get_child_count(desktop, nullptr) && !found; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
        if (!app)
            continue;
        atspi_accessible_clear_cache(app);
        gchar* appName = atspi_accessible_get_name(app, nullptr);
        for (int j = 0; QString::fromUtf8(appName).compare(application, Qt::CaseInsensitive) == 0 &&
                        j < atspi_accessible_get_child_count(app, nullptr) && !found;
             ++j) {
            AtspiAccessible* child = atspi_accessible_get_child_at_index(app, j, nullptr);
            if (!child)
                continue;
            gchar* name = atspi_accessible_get_name(child, nullptr);
            if (QString::fromUtf8(name) == window) {
                gchar* description = atspi_accessible_get_description(child, nullptr);
                found = QString::fromUtf8(description);
                g_free(description);
            }
            g_free(name);
            g_object_unref(child);
        }
        g_free(appName);
        g_object_unref(app);
    }
    g_object_unref(desktop);
    return found;
}

bool windowShown(const QString& title) {
    return run("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"});
}

} // namespace

class DictationTest : public QObject {
    Q_OBJECT

private:
    DictationSession s;

    void expectSentenceLanded() {
        QTRY_VERIFY_WITH_TIMEOUT(!s.targetText().isEmpty(), 10000);
        qInfo("landed: \"%s\"", qPrintable(s.targetText()));
        QVERIFY2(wordErrorRate(s.sentence, s.targetText()) <= 0.35, qPrintable(s.targetText()));
    }

    // With the local cloud gone the dictation fails and keeps its recording; then the cloud comes back.
    void keepADictationWhileTheCloudIsDown() {
        QVERIFY(s.startTarget());
        s.stopCloud();
        QVERIFY(s.dictateWithShortcut());
        QVERIFY(s.app().waitFor("flow_kept_for_retry step=transcribe recording=yes", 20000));
        QCOMPARE(s.targetText(), QString());
        QVERIFY(s.startCloud());
    }

    // Signs in by a link and waits until the application knows whose account it is.
    void signInAndLearnTheAccount(const QString& email) {
        const QString known = QStringLiteral("menu_account signed_in=yes");
        const int before = s.app().count(known);
        QVERIFY(s.signInBySecondLaunch(email));
        QVERIFY(s.startTarget()); // signing in opened the panel; the editor takes the focus back
        QTRY_VERIFY(s.app().count(known) > before);
    }

    // Signed out, a dictation uploads and inserts nothing and is kept: "Sign in to retry".
    void dictateSignedOut() {
        s.forgetStoredSession();
        QVERIFY(s.startApp());
        QVERIFY(s.startTarget());
        const int before = s.uploads();
        const int kept = s.keptRecordings().size();
        QVERIFY(s.dictateWithShortcut());
        QVERIFY(s.app().waitFor("flow_transcribe_failed type=CloudError detail=missing_token"));
        QCOMPARE(s.uploads(), before);
        QVERIFY(s.app().waitFor("flow_kept_for_retry"));
        QCOMPARE(s.targetText(), QString());
        QVERIFY(s.storedSession().isEmpty());
        QCOMPARE(s.leftoverRecordings(), QStringList{});
        QCOMPARE(s.keptRecordings().size(), kept + 1);
    }

private slots:
    void initTestCase() {
        QVERIFY(s.start());
        QVERIFY2(s.startApp(), qPrintable(s.app().output()));
    }

    // What the application said, for the test that failed.
    void cleanup() {
        if (QTest::currentTestFailed())
            qInfo("active window: %s", qPrintable(activeWindowName()));
        if (QTest::currentTestFailed())
            for (const QString& line : s.app().output().right(4000).split(u'\n'))
                qInfo("app: %s", qPrintable(line));
    }

    // Any test can run alone: each but the sign-in ones starts signed in.
    void init() {
        const QByteArray test = QTest::currentTestFunction();
        if (test != "signInThroughTheWebPage" && test != "signedOutInsertsNothing" &&
            test != "signingInMakesTheFailedDictationRetryable")
            QVERIFY(s.ensureSignedIn());
    }

    void signInThroughTheWebPage() {
        // The browser's part: post the form and take the redirect the page answers with.
        httplib::Client browser("127.0.0.1", s.port());
        const auto page = browser.Post("/signin", s.signInForm("e2e@example.com"), "application/x-www-form-urlencoded");
        const QString callback = QString::fromStdString(page->get_header_value("Location"));
        QVERIFY(callback.startsWith("parlanote-auth://auth/callback?"));

        // The desktop's part: the scheme handler starts Parlanote, which hands the URL to the running one.
        const QString applications = s.homePath("data/applications");
        QDir().mkpath(applications);
        QFile desktop(applications + "/parlanote.desktop");
        QVERIFY(desktop.open(QIODevice::WriteOnly));
        desktop.write(QString("[Desktop Entry]\nType=Application\nName=Parlanote\nExec=%1 %u\n"
                              "MimeType=x-scheme-handler/parlanote-auth;\n")
                          .arg(buildDir() + "/src/app/parlanote")
                          .toUtf8());
        desktop.close();
        QVERIFY(
            run("xdg-mime", {"default", "parlanote.desktop", "x-scheme-handler/parlanote-auth"}, s.appEnvironment()));
        // The page was not opened by the application: nothing is saved until the user says yes.
        const int asked = s.app().count("sign_in_confirmation_asked");
        QVERIFY(run("xdg-open", {callback}, s.appEnvironment()));
        QVERIFY2(s.confirmSignInQuestion(asked), qPrintable(s.app().output().right(1500)));
        QVERIFY2(s.app().waitFor("sign_in_confirmation_answered confirmed=yes"),
                 qPrintable(s.app().output().right(1500)));
        QVERIFY(s.app().waitFor("sign_in_callback_saved"));
        QTRY_VERIFY(!s.storedSession().isEmpty());
    }

    // The session lives in the desktop's keyring: in no file, and found again after a restart. A session
    // an earlier version left in its file moves into the keyring at start. Sign-out removes the entry.
    void theSessionLivesInTheKeyring() {
        const QByteArray session = s.storedSession();
        QVERIFY(!session.isEmpty());
        QVERIFY(!QFile::exists(s.sessionFile()));
        QVERIFY(s.startApp());
        QVERIFY(s.app().waitFor("menu_account signed_in=yes"));

        s.forgetStoredSession();
        QVERIFY(QDir().mkpath(QFileInfo(s.sessionFile()).path()));
        QFile file(s.sessionFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(session);
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(s.startApp());
        QVERIFY(s.app().waitFor("menu_account signed_in=yes"));
        QTRY_VERIFY(!QFile::exists(s.sessionFile()));
        QCOMPARE(s.storedSession(), session);

        QVERIFY(s.command("sign-out"));
        QVERIFY(s.app().waitFor("signed_out"));
        QTRY_VERIFY(s.storedSession().isEmpty());
        QVERIFY(!QFile::exists(s.sessionFile()));
        QVERIFY(s.signInBySecondLaunch()); // the tests after this one start signed in
        QTRY_VERIFY(!s.storedSession().isEmpty());
        QVERIFY(s.startTarget());
    }

    // Recognised while spoken: the recording is never uploaded.
    void toggleDictationLandsThroughAccessibility() {
        QVERIFY(s.startTarget());
        const int uploads = s.uploads();
        const int streamed = s.streamed();
        QVERIFY(s.dictateWithShortcut());
        expectSentenceLanded();
        QCOMPARE(s.uploads(), uploads);
        QCOMPARE(s.streamed(), streamed + 1);
        QVERIFY(!s.app().output().contains("flow_paste_unconfirmed"));
        QCOMPARE(s.leftoverRecordings(), QStringList{});
    }

    // Figures, not a test of speed: stop pressed to text landed, recognised while spoken and (the stream
    // broken at once) uploaded after stop.
    void stopToLandedFigures() {
        for (const bool streaming : {true, false}) {
            QList<qint64> figures;
            QList<int> stalls;
            for (int i = 0; i < 3; ++i) {
                QVERIFY(s.startTarget());
                if (!streaming)
                    QVERIFY(s.breakNextStream());
                const int recording = s.app().count("flow_phase phase=1");
                const int idle = s.app().count("flow_phase phase=0");
                QVERIFY(s.press({"key", "alt+space"}));
                QTRY_VERIFY(s.app().count("flow_phase phase=1") > recording);
                QVERIFY(s.speak());
                QElapsedTimer stop;
                QVERIFY(s.press({"key", "alt+space"}));
                stop.start();
                while (s.targetText().isEmpty() && stop.elapsed() < 20000)
                    QTest::qWait(5);
                figures << stop.elapsed();
                expectSentenceLanded();
                // The text shows before the insertion is confirmed: the next press waits for the end.
                QTRY_VERIFY(s.app().count("flow_phase phase=0") > idle);
                stalls << s.longestStallMs();
            }
            std::sort(figures.begin(), figures.end());
            qInfo("stop to landed, %s (ms): min %lld, median %lld, max %lld",
                  streaming ? "recognised while spoken" : "uploaded after stop", figures.first(), figures[1],
                  figures.last());
            qInfo("longest main-thread stall of a dictation on X11 (ms): %d",
                  *std::max_element(stalls.begin(), stalls.end()));
        }
    }

    // The local cloud hands a dictation's segments to another speech server (here a second local cloud,
    // answering as an OpenAI-compatible one) while the user speaks; with that server gone, its own
    // recogniser answers and nothing is lost.
    void aDictationLandsThroughAnotherSpeechServer() {
        QVERIFY(s.startSpeechServer());
        QVERIFY(s.cloud().output().contains("whole recordings go to"));
        Child* b = &s.speechServer();

        QTemporaryDir folder;
        const Speech speech = speakWithoutPauses(10, folder.path(), "long");
        int answeredBeforeStop = 0;
        const auto dictate = [&] {
            const int recording = s.app().count("flow_phase phase=1");
            const int idle = s.app().count("flow_phase phase=0");
            QVERIFY(s.startTarget());
            QVERIFY(s.press({"key", "alt+space"}));
            QTRY_VERIFY(s.app().count("flow_phase phase=1") > recording);
            QVERIFY(s.speak(speech.wav));
            answeredBeforeStop = b ? b->count("POST /v1/audio/transcriptions 200") : 0;
            QVERIFY(s.press({"key", "alt+space"}));
            QTRY_VERIFY_WITH_TIMEOUT(!s.targetText().isEmpty(), 30000);
            qInfo("landed: \"%s\"", qPrintable(s.targetText()));
            QVERIFY2(wordErrorRate(speech.text, s.targetText()) <= 0.3, qPrintable(s.targetText()));
            QTRY_VERIFY(s.app().count("flow_phase phase=0") > idle);
        };
        dictate();
        if (QTest::currentTestFailed())
            return;
        // B had answered for the first segments while the user was still speaking.
        QVERIFY(answeredBeforeStop >= 1);
        QVERIFY(b->count("POST /v1/audio/transcriptions 200") > answeredBeforeStop);
        const QString cloudLog = s.cloud().output();
        QVERIFY(cloudLog.contains("transcribe_engine engine=openai-compatible"));
        QVERIFY(!cloudLog.contains(s.speechServerKey()));

        s.stopSpeechServer();
        b = nullptr;
        dictate();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(s.cloud().output().contains("transcribe_engine_fallback engine=openai-compatible reason=unreachable"));
        QVERIFY(s.cloud().output().contains("transcribe_engine engine=builtin"));
        QCOMPARE(s.leftoverRecordings(), QStringList{});
        QVERIFY(s.forgetSpeechServer());
    }

    void targetOffTheBusGetsItThroughTheClipboard() {
        QVERIFY(s.startTarget(DictationSession::TargetExposure::offBus));
        QVERIFY(s.dictateWithShortcut());
        expectSentenceLanded();
        QVERIFY(s.app().output().contains("flow_paste_unconfirmed result=noFocusedElement"));
        QCOMPARE(s.leftoverRecordings(), QStringList{});
    }

    // Terminals get the sentence at their prompt, pasted with their own keys.
    void terminalsGetTheDictation_data() { terminalEmulatorRows(); }

    void terminalsGetTheDictation() {
        QFETCH(QString, emulator);
        const QString typed = s.dictateIntoTerminal(emulator);
        qInfo("%s got: \"%s\"", qPrintable(emulator), qPrintable(typed));
        QVERIFY2(wordErrorRate(s.sentence, typed) <= 0.35, qPrintable(typed));
        QVERIFY(s.app().output().contains("paste_target application=" + emulator));
    }

    // A password field gets nothing and nothing is kept; the clipboard has the text, and says so.
    void passwordFieldGetsNothing() {
        QVERIFY(s.startTarget(DictationSession::TargetExposure::onBus, true));
        const int kept = s.keptRecordings().size();
        QVERIFY(s.dictateWithShortcut());
        QTRY_VERIFY(s.app().output().contains("flow_paste_refused reason=password_field clipboard=yes"));
        QTRY_VERIFY(windowFrame("Parlanote notice"));
        QCOMPARE(s.targetText(), QString());
        QCOMPARE(s.keptRecordings().size(), kept);
        QCOMPARE(s.leftoverRecordings(), QStringList{});
        // The user pastes it where they meant to.
        QVERIFY(s.startTarget(DictationSession::TargetExposure::onBus));
        QVERIFY(s.press({"key", "ctrl+v"}));
        expectSentenceLanded();
    }

    void escapeCancelsAndSilenceUploadsNothing() {
        QVERIFY(s.startTarget());
        const int before = s.uploads();
        const int discarded = int(s.cloud().output().count("DELETE /v1/transcribe/sessions/"));
        QVERIFY(s.press({"key", "alt+space"}));
        QTRY_VERIFY(s.app().count("flow_phase phase=1") > 0);
        QVERIFY(s.speak());
        QVERIFY(s.press({"key", "Escape"}));
        QVERIFY(s.app().waitFor("flow_recording_cancelled"));

        QVERIFY(s.press({"key", "alt+space"}));
        QTest::qWait(800); // a moment of silence
        QVERIFY(s.press({"key", "alt+space"}));
        QVERIFY(s.app().waitFor("flow_skipped_silence"));
        QCOMPARE(s.uploads(), before);
        QCOMPARE(s.targetText(), QString());
        QCOMPARE(s.leftoverRecordings(), QStringList{});
        // Both sessions are gone from the server, nothing kept there.
        QTRY_COMPARE(int(s.cloud().output().count("DELETE /v1/transcribe/sessions/")), discarded + 2);
    }

    // The stream breaks mid-way; the upload takes over, and two server errors are retried.
    void twoServerErrorsAreRetried() {
        QVERIFY(s.startTarget());
        const int uploads = s.uploads();
        QVERIFY(s.breakNextStream());
        QVERIFY(s.addFault("/v1/transcribe", 2, 503));
        QVERIFY(s.dictateWithShortcut());
        QTRY_VERIFY_WITH_TIMEOUT(!s.targetText().isEmpty(), 10000);
        QVERIFY2(s.app().output().contains("transcribe_retry attempt=2"),
                 qPrintable(s.app().output().right(1500) + "\n---\n" + s.cloud().output().right(1500)));
        QCOMPARE(s.uploads(), uploads + 3);
        QCOMPARE(s.leftoverRecordings(), QStringList{});
    }

    // With the local cloud gone the dictation fails but keeps its recording; once the cloud is back, the
    // retry from the command line lands it at the cursor.
    void dictationFailedWhileTheCloudWasDownIsRetried() {
        keepADictationWhileTheCloudIsDown();
        QCOMPARE(s.keptRecordings().size(), 1);
        QCOMPARE(s.leftoverRecordings(), QStringList{});
        const QString said = s.retryFromCommandLine();
        QVERIFY2(said.startsWith("Retrying the dictation of"), qPrintable(said));
        expectSentenceLanded();
        QTRY_COMPARE(s.keptRecordings(), QStringList{});
        QCOMPARE(s.retryFromCommandLine(), QStringLiteral("Nothing to retry: the last dictation did not fail."));
    }

    // The HUD follows the dictation on screen; the reconnecting notice appears while uploads are retried.
    void overlaysFollowTheDictation() {
        QVERIFY(s.startTarget());
        const auto hudShown = [] { return run("xdotool", {"search", "--onlyvisible", "--name", "^Parlanote HUD$"}); };
        const int shownBefore = s.app().count("info_island_shown");
        QVERIFY(s.breakNextStream());
        QVERIFY(s.addFault("/v1/transcribe", 2, 503));
        QVERIFY(s.press({"key", "alt+space"}));
        QTRY_VERIFY(hudShown());
        QVERIFY(s.speak());
        QVERIFY(s.press({"key", "alt+space"}));
        QVERIFY(s.app().waitFor("flow_phase phase=2"));
        QVERIFY(hudShown());
        QTRY_VERIFY_WITH_TIMEOUT(s.app().count("info_island_shown") > shownBefore, 10000);
        QVERIFY(s.app().waitFor("info_island_dismissed reason=external", 20000));
        QTRY_VERIFY_WITH_TIMEOUT(!s.targetText().isEmpty(), 20000);
        QTRY_VERIFY(!hudShown());
        QCOMPARE(activeWindowName(), QStringLiteral("Parlanote Qt target"));
    }

    // Speech that starts with the press (the player started before the key goes down) loses nothing of
    // its first word. The press to the first captured frame takes 20-35 ms (dictation_bench).
    void speechStartingWithThePressKeepsTheFirstWord() {
        int kept = 0;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(s.startTarget());
            QVERIFY(s.dictateSpeakingAtThePress());
            QTRY_VERIFY_WITH_TIMEOUT(!s.targetText().isEmpty(), 10000);
            qInfo("speaking at the press: \"%s\"", qPrintable(s.targetText()));
            kept += s.targetText().section(' ', 0, 0).toLower() == QStringLiteral("please");
        }
        QCOMPARE(kept, 3);
    }

    void controlCommandsDriveTheFlow() {
        QVERIFY(s.startTarget());
        QVERIFY(run(buildDir() + "/src/app/parlanote", {"--toggle"}, s.appEnvironment()));
        QTRY_VERIFY(s.app().count("flow_phase phase=1") > 0);
        QVERIFY(s.speak());
        QVERIFY(run(buildDir() + "/src/app/parlanote", {"--toggle"}, s.appEnvironment()));
        QTRY_VERIFY_WITH_TIMEOUT(!s.targetText().isEmpty(), 30000);
        QVERIFY2(wordErrorRate(s.sentence, s.targetText()) <= 0.35, qPrintable(s.targetText()));
    }

    void holdModeWithOptionAlone() {
        QVERIFY(s.startApp({{"recordingMode", "hold"}}));
        QVERIFY(s.startTarget());
        QVERIFY(s.press({"keydown", "alt"}));
        QTRY_VERIFY(s.app().count("flow_phase phase=1") > 0);
        QVERIFY(s.speak());
        QVERIFY(s.press({"keyup", "alt"}));
        QTRY_VERIFY_WITH_TIMEOUT(!s.targetText().isEmpty(), 30000);
        QVERIFY2(wordErrorRate(s.sentence, s.targetText()) <= 0.35, qPrintable(s.targetText()));
        QCOMPARE(s.leftoverRecordings(), QStringList{});
    }

    // Ctrl+V typed in the editor while the upload is retried pastes there and leaves the dictation to land;
    // Escape on the notice stops the retries and keeps the recording, which the retry then lands.
    void reconnectingNoticeLosesNothing() {
        QVERIFY(s.startApp()); // in toggle mode
        QVERIFY(s.startTarget());
        // Something of the editor's own on the clipboard, for the user's Ctrl+V to paste.
        QVERIFY(s.press({"type", "pasted "}));
        QVERIFY(s.press({"key", "ctrl+a", "ctrl+c", "End"}));
        QVERIFY(s.breakNextStream());
        QVERIFY(s.addFault("/v1/transcribe", 3, 503));
        int shown = s.app().count("info_island_shown");
        const int uploads = s.uploads();
        QVERIFY(s.recordWithShortcut());
        QTRY_VERIFY_WITH_TIMEOUT(s.app().count("info_island_shown") > shown, 10000);
        QVERIFY(s.press({"key", "ctrl+v"}));
        QTRY_VERIFY(s.targetText().startsWith("pasted pasted "));
        QTRY_VERIFY_WITH_TIMEOUT(s.uploads() == uploads + 4, 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(wordErrorRate(s.sentence, s.targetText().section(' ', -7)) <= 0.35,
                                  qPrintable(s.targetText()), 10000);
        QVERIFY(!s.app().output().contains("info_island_dismissed reason=cmdV"));
        QVERIFY(!s.app().output().contains("flow_dictation_cancelled"));

        QVERIFY(s.startTarget());
        const int kept = s.keptRecordings().size();
        QVERIFY(s.breakNextStream());
        QVERIFY(s.addFault("/v1/transcribe", 50, 503)); // reconnecting until the user gives up
        shown = s.app().count("info_island_shown");
        QVERIFY(s.recordWithShortcut());
        QTRY_VERIFY_WITH_TIMEOUT(s.app().count("info_island_shown") > shown, 10000);
        QVERIFY(s.press({"key", "Escape"}));
        QVERIFY(s.app().waitFor("flow_dictation_cancelled step=transcribe", 10000));
        QCOMPARE(s.keptRecordings().size(), kept + 1);
        QCOMPARE(s.targetText(), QString());
        QVERIFY(s.clearFaults());
        QVERIFY(s.retryFromCommandLine().startsWith("Retrying"));
        expectSentenceLanded();
        QTRY_COMPARE(s.keptRecordings().size(), kept);
    }

    // A dictation kept under one account is never sent from another: signed out and in as someone else,
    // the retry uploads nothing; back under its own account it lands. Deleting the account leaves nothing
    // of it on disk. (The session's end at the server is tst_devcloudtrust's: here the auth server is the
    // packaged address, not this test's local cloud.)
    void keptDictationsStayWithTheirAccount() {
        QVERIFY(s.startApp());
        keepADictationWhileTheCloudIsDown();
        QVERIFY(s.command("sign-out"));
        QVERIFY(s.app().waitFor("signed_out", 10000));
        QTRY_VERIFY(s.storedSession().isEmpty());

        signInAndLearnTheAccount("someone.else@example.com");
        const int uploads = s.uploads();
        QVERIFY2(s.retryFromCommandLine().contains("made under another account"), qPrintable(s.app().output()));
        QCOMPARE(s.uploads(), uploads);
        QCOMPARE(s.targetText(), QString());

        QVERIFY(s.command("sign-out"));
        signInAndLearnTheAccount("e2e@example.com");
        QVERIFY(s.retryFromCommandLine().startsWith("Retrying"));
        expectSentenceLanded();
        QTRY_COMPARE(s.keptRecordings(), QStringList{});

        keepADictationWhileTheCloudIsDown();
        QVERIFY(s.command("delete-account"));
        QVERIFY(s.app().waitFor("account_deleted", 10000));
        QCOMPARE(s.keptRecordings(), QStringList{});
        QVERIFY(!QFile::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/parlanote/failed.json"));
        QVERIFY(!QFile::exists(s.homePath("data/Parlanote/history.json")));
        QVERIFY(s.signInBySecondLaunch()); // the tests after this one start signed in
    }

    void signedOutInsertsNothing() { dictateSignedOut(); }

    void signingInMakesTheFailedDictationRetryable() {
        if (!s.storedSession().isEmpty() || s.keptRecordings().isEmpty())
            dictateSignedOut();
        QVERIFY(s.signInBySecondLaunch());
        QVERIFY(s.startTarget()); // signing in opened the panel; the editor takes the focus back
        QVERIFY(s.retryFromCommandLine().startsWith("Retrying"));
        expectSentenceLanded();
        QTRY_COMPARE(s.keptRecordings(), QStringList{});
    }

    // While the user speaks, the words heard so far show beside the pill, and a screen reader finds them
    // and the pill's state on the accessibility bus, before stop is pressed; they go when it is.
    void liveWordsShowBeforeStop() {
        QVERIFY(s.startTarget());
        const int recording = s.app().count("flow_phase phase=1");
        QVERIFY(s.press({"key", "alt+space"}));
        QVERIFY(s.app().waitFor("flow_phase phase=1") && s.app().count("flow_phase phase=1") > recording);
        QTRY_COMPARE(accessibleDescription("parlanote", "Parlanote HUD").value_or("none"), QString("Listening"));
        QVERIFY(s.speak());
        QTRY_VERIFY(windowShown("Parlanote live words"));
        const QString live = accessibleDescription("parlanote", "Parlanote live words").value_or("none");
        qInfo("live words before stop: \"%s\"", qPrintable(live));
        QVERIFY2(live.contains("quarterly"), qPrintable(live));
        const int idle = s.app().count("flow_phase phase=0");
        QVERIFY(s.press({"key", "alt+space"}));
        QVERIFY(waitUntil([&] { return s.app().count("flow_phase phase=0") > idle; }, 30000));
        expectSentenceLanded();
        QVERIFY(!windowShown("Parlanote live words"));
    }

    // Music playing into the sound server pauses while the user dictates and plays again once the text
    // landed; a player the user had paused stays paused. With the setting off, nothing is touched.
    void mediaPausesWhileDictating_data() {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void mediaPausesWhileDictating() {
        QFETCH(bool, on);
        QVERIFY(s.startApp({{"pauseMediaWhileDictating", on}}));
        QVERIFY(s.ensureSignedIn());
        QVERIFY(s.startTarget());
        MprisPlayer music(s.speakToFile("la la la la la la la la", "music"), true, "pulse");
        MprisPlayer pausedByTheUser(s.speakToFile("a podcast", "podcast"), false, "pulse");
        QVERIFY(!music.name().isEmpty() && !pausedByTheUser.name().isEmpty());

        const int recording = s.app().count("flow_phase phase=1");
        QVERIFY(s.press({"key", "alt+space"}));
        QVERIFY(s.app().waitFor("flow_phase phase=1") && s.app().count("flow_phase phase=1") > recording);
        if (on)
            QTRY_COMPARE(playbackStatus(music.name()), QString("Paused"));
        QVERIFY(s.speak());
        QCOMPARE(playbackStatus(music.name()), QString(on ? "Paused" : "Playing"));
        const int idle = s.app().count("flow_phase phase=0");
        QVERIFY(s.press({"key", "alt+space"}));
        QVERIFY(waitUntil([&] { return s.app().count("flow_phase phase=0") > idle; }, 30000));
        expectSentenceLanded();
        if (on)
            QVERIFY(s.app().waitFor("media_resumed players=1"));
        QTRY_COMPARE(playbackStatus(music.name()), QString("Playing"));
        QCOMPARE(playbackStatus(pausedByTheUser.name()), QString("Paused"));
        QCOMPARE(s.app().output().contains("media_paused"), on);
    }

    void manyDictationsKeepMemoryFlat() {
        QVERIFY(s.startApp());
        QVERIFY(s.startTarget());
        const int uploadsBefore = s.uploads() + s.streamed();
        const QString hello = s.speakToFile("hello", "hello");
        const auto residentKiB = [this] {
            QFile status(QString("/proc/%1/status").arg(s.app().processId()));
            status.open(QIODevice::ReadOnly);
            const auto match = QRegularExpression("VmRSS:\\s+(\\d+)").match(QString::fromLatin1(status.readAll()));
            return match.captured(1).toLongLong();
        };
        for (int i = 0; i < 10; ++i)
            QVERIFY(s.dictateWithShortcut(hello));
        const qint64 warm = residentKiB();
        for (int i = 10; i < 50; ++i)
            QVERIFY(s.dictateWithShortcut(hello));
        const qint64 after = residentKiB();
        qInfo("resident memory after 10 dictations %lld KiB, after 50 %lld KiB", warm, after);
        QVERIFY2(after - warm < 8 * 1024, qPrintable(QString::number(after - warm)));
        QCOMPARE(s.uploads() + s.streamed() - uploadsBefore, 50);
        QCOMPARE(s.leftoverRecordings(), QStringList{});
    }

    void cleanupTestCase() { s.stop(); }
};

QTEST_GUILESS_MAIN(DictationTest)
#include "tst_dictation.moc"
