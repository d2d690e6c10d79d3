// A new user's first run on the ordinary desktop (accessibility bus off), inside scripts/desktop-session:
// the tray icon opens the sign-in screen, the address goes to the local cloud's sign-in page in the
// "browser" (a stand-in registered with xdg-open that submits the form), the callback signs in, the
// onboarding is walked with real clicks, and the first dictation lands.
#include "DictationSession.h"
#include "core/auth/LocalSignInSecret.h"
#include "support/DesktopQueries.h"
#include "support/TestSpeech.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrlQuery>

using namespace parlanote;
using namespace parlanote::test;

namespace {

// The panel's frame once its slide has ended.
std::optional<QRect> settledPanel() {
    std::optional<QRect> last;
    for (int i = 0; i < 40; ++i) {
        QTest::qWait(100);
        const auto now = windowFrame("Parlanote");
        if (now && last && *now == *last)
            return now;
        last = now;
    }
    return std::nullopt;
}

bool click(const QPoint& at) {
    return run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

} // namespace

class FirstRunTest : public QObject {
    Q_OBJECT

private:
    DictationSession s;

    // Registers a desktop entry as the default handler of a URL scheme, in the application's own data
    // folders.
    void registerHandler(const QString& name, const QString& exec, const QString& scheme) {
        const QString applications = s.homePath("data/applications");
        QDir().mkpath(applications);
        QFile entry(applications + "/" + name + ".desktop");
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write(QString("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %u\nMimeType=x-scheme-handler/%3;\n")
                        .arg(name, exec, scheme)
                        .toUtf8());
        entry.close();
        QVERIFY(run("xdg-mime", {"default", name + ".desktop", "x-scheme-handler/" + scheme}, s.appEnvironment()));
    }

    // The sign-in page the application opens is the packaged one, on port 8000; the stand-in browser takes
    // it to this test's local cloud. Its secret is where the application looks for the page's.
    QString packagedSecret() const { return LocalSignInSecret::path(8000); }

    // The browser and the scheme handler of the desktop.
    void installBrowserStandIn() {
        QFile::remove(packagedSecret());
        QVERIFY(QFile::copy(LocalSignInSecret::path(s.port()), packagedSecret()));
        const QString browser = QStringLiteral(PARLANOTE_SOURCE_DIR "/tests/e2e/browser-stand-in.sh");
        registerHandler("browser", QString("%1 %2 %3").arg(browser).arg(s.port()).arg(s.homePath(".")), "http");
        registerHandler("parlanote", buildDir() + "/src/app/parlanote", "parlanote-auth");
    }

    // Clicks the screen's call to action: it sits at the bottom right of the card on every screen.
    void clickPrimary(const QString& expectedStep) {
        const auto panel = settledPanel();
        QVERIFY(panel);
        const int before = s.app().count("onboarding_step step=" + expectedStep);
        QVERIFY(click(QPoint(panel->right() - 80, panel->bottom() - 38)));
        QTRY_VERIFY2_WITH_TIMEOUT(s.app().count("onboarding_step step=" + expectedStep) > before,
                                  qPrintable(s.app().output().right(1500)), 5000);
    }

private slots:
    void initTestCase() {
        QVERIFY(s.start());
        QVERIFY2(s.startApp({{"onboardingCompleted", false}}), qPrintable(s.app().output()));
        installBrowserStandIn();
        // Run from the build folder: nothing is set to start at login.
        QVERIFY(s.app().output().contains("login_item_registration_skipped reason=build_folder"));
        QVERIFY(!QFile::exists(s.homePath("config/autostart/parlanote.desktop")));
    }

    void signInFromTheTray() {
        QTRY_VERIFY(embeddedTrayIcon("parlanote"));
        QVERIFY(click(embeddedTrayIcon("parlanote")->center()));
        QTRY_COMPARE(activeWindowName(), QStringLiteral("Parlanote"));
        QVERIFY(settledPanel());
        // The address field has the keyboard; Return there sends nothing, the button does.
        QVERIFY(s.press({"type", "--delay", "20", "  new.user@example.com "}));
        QVERIFY(s.press({"key", "Return"}));
        QTest::qWait(500);
        QVERIFY(!QFile::exists(s.homePath("browser-opened.txt")));
        QVERIFY(s.press({"key", "Tab", "space"}));

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(s.homePath("browser-opened.txt")), 10000);
        QFile opened(s.homePath("browser-opened.txt"));
        QVERIFY(opened.open(QIODevice::ReadOnly));
        const QUrl url(QString::fromUtf8(opened.readAll()).trimmed());
        QCOMPARE(url.path(), QStringLiteral("/signin"));
        QCOMPARE(QUrlQuery(url).queryItemValue("email", QUrl::FullyDecoded), QStringLiteral("new.user@example.com"));
        QVERIFY(!QUrlQuery(url).queryItemValue("secret").isEmpty()); // only the owner's Parlanote can sign in
        QVERIFY2(s.app().waitFor("sign_in_callback_saved", 15000), qPrintable(s.app().output().right(1500)));
        QFile page(s.homePath("browser-page.html"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(page.readAll().contains("value=\"new.user@example.com\"")); // the page had the address
    }

    // The panel moves on to the walk-through by itself; each screen is left with a click.
    void onboardingWalkedWithClicks() {
        QVERIFY(s.app().waitFor("onboarding_step step=microphone"));
        QTRY_COMPARE(activeWindowName(), QStringLiteral("Parlanote"));
        clickPrimary("accessibility"); // "Continue": the sound server has a microphone
        clickPrimary("hotkey");        // "Turn on accessibility": the bus comes up and the step moves on
        QVERIFY(s.app().output().contains("direct_insertion_enabled ok=yes"));

        // The real shortcut lights the key caps and records nothing.
        const int recordings = s.app().count("flow_phase phase=1");
        QVERIFY(s.press({"key", "alt+space"}));
        QVERIFY(s.app().waitFor("onboarding_shortcut_tried", 5000));
        QTest::qWait(300);
        QCOMPARE(s.app().count("flow_phase phase=1"), recordings);
        clickPrimary("recordingMode"); // "Got it →"
        clickPrimary("done");          // "Continue"
        const auto panel = settledPanel();
        QVERIFY(panel);
        QVERIFY(click(QPoint(panel->right() - 80, panel->bottom() - 38))); // "Start dictating →"
        QVERIFY(s.app().waitFor("onboarding_completed", 5000));
        QVERIFY(s.press({"key", "Escape"}));
        QTRY_VERIFY(!windowFrame("Parlanote"));
    }

    void firstDictationLands() {
        QVERIFY(s.startTarget(DictationSession::TargetExposure::followsBus));
        QVERIFY2(s.dictateWithShortcut(), qPrintable(s.app().output().right(2000)));
        QTRY_VERIFY_WITH_TIMEOUT(!s.targetText().isEmpty(), 10000);
        qInfo("landed: \"%s\"", qPrintable(s.targetText()));
        QVERIFY2(wordErrorRate(s.sentence, s.targetText()) <= 0.35, qPrintable(s.targetText()));
    }

    // The walk-through is done for good: the next tray click shows the overview.
    void nextOpeningShowsTheOverview() {
        const int steps = s.app().count("onboarding_step");
        QVERIFY(click(embeddedTrayIcon("parlanote")->center()));
        QTRY_COMPARE(activeWindowName(), QStringLiteral("Parlanote"));
        QTest::qWait(400);
        QCOMPARE(s.app().count("onboarding_step"), steps);
        QVERIFY(s.press({"key", "Escape"}));
        QTRY_VERIFY(!windowFrame("Parlanote"));
    }

    void cleanupTestCase() {
        s.stop();
        QFile::remove(packagedSecret());
    }
};

QTEST_MAIN(FirstRunTest)
#include "tst_firstrun.moc"
