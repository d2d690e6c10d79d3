// The first-run walk-through and the sign-in screen offscreen, over the desktop fakes: the navigation
// table, each screen's permission rules, the shortcut try-out against the real hotkey manager, and what
// the sign-in button opens.
#include "core/auth/SignInAttempts.h"
#include "core/hotkey/HotkeyManager.h"
#include "core/paste/PermissionsManager.h"
#include "core/settings/SettingsModel.h"
#include "core/support/NotificationCenter.h"
#include "support/FakeDesktop.h"
#include "support/InMemoryBundleInfo.h"
#include "support/InMemoryUserDefaults.h"
#include "support/ManualClock.h"
#include "ui/onboarding/OnboardingComponents.h"
#include "ui/onboarding/OnboardingView.h"
#include "ui/onboarding/SignInView.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUrlQuery>

using namespace parlanote;
using namespace parlanote::test;
using Step = OnboardingStep;

namespace {

// A desktop with everything granted unless a test says otherwise.
struct Desktop {
    // The fakes start with everything granted; tests change their public fields before building
    // the permissions manager and the view.
    FakeAccessibilityService accessibility;
    FakeKeySynthesizer keys;
    FakeMicrophone microphone;
    FakeWorkspace workspace;
    ManualClock clock;
    InMemoryUserDefaults defaults;
    InMemoryBundleInfo bundle;
    // Settings read from in-memory defaults and bundle info, so a test can set the recording mode
    // or service address directly.
    SettingsModel settings{defaults, bundle};
    FakeHotKeyRegistrar registrar;
    FakeKeyEventMonitor monitor;
    NotificationCenter notifications;
    // A real HotkeyManager over the fake registrar and key monitor, so the try-out test exercises
    // true suspension and toggling.
    HotkeyManager hotkeys{registrar, monitor, notifications};
    // Held by pointer so rebuildPermissions can replace it after a test changes a fake.
    std::unique_ptr<PermissionsManager> permissions;
    // Counts how often a screen asked to keep the panel open through the next focus loss.
    int dismissSuppressed = 0;
    // Counts calls of the walk-through's completion callback.
    int completed = 0;
    // Read at call time by the first-name provider, so setting it before building a view changes
    // the done title.
    std::optional<QString> firstName;

    Desktop() { rebuildPermissions(); }
    // The manager reads the desktop when made, as at launch.
    void rebuildPermissions() {
        permissions = std::make_unique<PermissionsManager>(accessibility, keys, microphone, clock);
    }
    // The context callbacks capture this, so the Desktop must outlive the view; each test declares
    // the view after the desktop so it is destroyed first. Suspension is written straight into
    // hotkeys.suspended, which the try-out test reads back.
    std::unique_ptr<OnboardingView> view(Step step) {
        OnboardingContext context{*permissions, settings, workspace, notifications};
        context.suppressNextDismiss = [this] { ++dismissSuppressed; };
        context.setHotkeySuspended = [this](bool suspended) { hotkeys.suspended = suspended; };
        context.firstNameProvider = [this] { return firstName; };
        return std::make_unique<OnboardingView>(context, step, [this] { ++completed; });
    }
};

// On a null or hidden button QVERIFY records the failure and returns from this helper only, so the
// click is skipped but the test goes on.
void press(QPushButton* button) {
    QVERIFY(button && button->isVisibleTo(button->window()));
    QTest::mouseClick(button, Qt::LeftButton);
}

// findChildren searches all descendants, so labels nested inside sub-widgets are included too.
QStringList labels(QWidget* screen) {
    QStringList texts;
    for (QLabel* label : screen->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

} // namespace

class OnboardingTest : public QObject {
    Q_OBJECT

private slots:
    // The primary button always moves forward. The secondary one is a skip on the microphone and
    // shortcut steps, moving forward, and a back on the accessibility and recording mode steps.
    // Reaching done does not yet count as completion.
    void navigation_data() {
        QTest::addColumn<Step>("from");
        QTest::addColumn<bool>("primary");
        QTest::addColumn<Step>("to");
        QTest::newRow("microphone continue") << Step::microphone << true << Step::accessibility;
        QTest::newRow("microphone skip") << Step::microphone << false << Step::accessibility;
        QTest::newRow("accessibility continue") << Step::accessibility << true << Step::hotkey;
        QTest::newRow("accessibility back") << Step::accessibility << false << Step::microphone;
        QTest::newRow("hotkey continue") << Step::hotkey << true << Step::recordingMode;
        QTest::newRow("hotkey skip") << Step::hotkey << false << Step::recordingMode;
        QTest::newRow("recording mode continue") << Step::recordingMode << true << Step::done;
        QTest::newRow("recording mode back") << Step::recordingMode << false << Step::hotkey;
    }

    void navigation() {
        QFETCH(Step, from);
        QFETCH(bool, primary);
        QFETCH(Step, to);
        Desktop desktop;
        auto view = desktop.view(from);
        view->show();
        OBActions* actions = view->screen()->actions();
        press(primary ? actions->primary() : actions->secondary());
        QCOMPARE(view->step(), to);
        QCOMPARE(desktop.completed, 0);
    }

    // The done screen has only a primary button, and pressing it calls the completion callback
    // once.
    void doneHandsOverToTheOverview() {
        Desktop desktop;
        auto view = desktop.view(Step::done);
        view->show();
        QCOMPARE(view->screen()->actions()->primary()->text(), QStringLiteral("Start dictating \u2192"));
        QVERIFY(!view->screen()->actions()->secondary());
        press(view->screen()->actions()->primary());
        QCOMPARE(desktop.completed, 1);
    }

    // A name of only spaces is treated like no name.
    void doneTitle_data() {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("no name") << std::optional<QString>() << QStringLiteral("You're all set.");
        QTest::newRow("blank name") << std::optional<QString>(QStringLiteral("  "))
                                    << QStringLiteral("You're all set.");
        QTest::newRow("a name") << std::optional<QString>(QStringLiteral("Ada"))
                                << QStringLiteral("You're all set, Ada.");
    }

    void doneTitle() {
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, title);
        Desktop desktop;
        desktop.firstName = name;
        auto view = desktop.view(Step::done);
        QVERIFY(labels(view->screen()).contains(title));
    }

    // No sound server or no source: the user can look again, open the sound settings, or skip.
    void deniedMicrophoneOffersTheSoundSettingsAndSkip() {
        Desktop desktop;
        // The status is changed before rebuilding, since a manager built earlier would still
        // report the old grant.
        desktop.microphone.current = MicrophoneAuthorizer::Status::denied;
        desktop.rebuildPermissions();
        auto view = desktop.view(Step::microphone);
        view->show();
        auto* screen = static_cast<OnboardMicView*>(view->screen());
        QCOMPARE(screen->statusRow()->text(), QStringLiteral("No microphone available"));
        QCOMPARE(screen->actions()->primary()->text(), QStringLiteral("Grant microphone access"));
        press(screen->actions()->primary()); // refused: the screen stays
        // Pressing grant asks the fake microphone exactly once even though the request is refused.
        QCOMPARE(desktop.microphone.requests, 1);
        QCOMPARE(view->step(), Step::microphone);
        press(screen->soundSettingsButton());
        QCOMPARE(desktop.workspace.soundSettingsOpened, 1);
        QCOMPARE(desktop.dismissSuppressed, 1); // the mixer takes the focus; the panel stays
        press(screen->actions()->secondary());
        QCOMPARE(view->step(), Step::accessibility);
    }

    // The microphone screen says where the audio goes, as it is.
    void privacyLineSaysWhereTheAudioGoes_data() {
        // A loopback address is described as this computer; a remote https address names the host
        // and says the audio is encrypted.
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("part");
        QTest::newRow("this computer") << "http://127.0.0.1:8000"
                                       << "to the transcription service on this computer";
        QTest::newRow("remote, https") << "https://api.example.com"
                                       << "at api.example.com, encrypted";
    }

    void privacyLineSaysWhereTheAudioGoes() {
        QFETCH(QString, service);
        QFETCH(QString, part);
        Desktop desktop;
        desktop.settings.setApiBaseURLOverride(service);
        const QString text = OnboardMicView::privacyText(desktop.settings);
        QVERIFY2(text.contains(part), qPrintable(text));
        // Whatever the address, the text must state the retention rule for failed dictations and
        // must not claim on-device processing or that nothing is stored.
        QVERIFY(text.contains("only when a dictation fails, for a day"));
        QVERIFY(!text.contains("on-device") && !text.contains("never stored"));
    }

    void noSoundSettingsToolHidesItsButton() {
        Desktop desktop;
        desktop.microphone.current = MicrophoneAuthorizer::Status::denied;
        // With no sound settings tool on the desktop, the button to open one is hidden.
        desktop.workspace.soundSettings = false;
        desktop.rebuildPermissions();
        auto view = desktop.view(Step::microphone);
        view->show();
        QVERIFY(!static_cast<OnboardMicView*>(view->screen())->soundSettingsButton()->isVisible());
    }

    // Here the grant succeeds on request, so the step advances at once and the same manager
    // reports the microphone granted without a rebuild.
    void grantingTheMicrophoneAdvancesAtOnce() {
        Desktop desktop;
        desktop.microphone.current = MicrophoneAuthorizer::Status::denied;
        desktop.microphone.grantOnRequest = true;
        desktop.rebuildPermissions();
        auto view = desktop.view(Step::microphone);
        view->show();
        press(view->screen()->actions()->primary());
        QCOMPARE(view->step(), Step::accessibility);
        QVERIFY(desktop.permissions->microphoneGranted());
    }

    // Direct insertion is offered, never required: the clipboard path always remains.
    void accessibilityTurnsOnDirectInsertion() {
        // Accessibility starts off. Pressing the primary button asks the fake once, moves on to
        // the shortcut step, and leaves direct insertion available.
        Desktop desktop;
        desktop.accessibility.enabled = false;
        desktop.rebuildPermissions();
        auto view = desktop.view(Step::accessibility);
        view->show();
        auto* screen = static_cast<OnboardA11yView*>(view->screen());
        QCOMPARE(screen->statusRow()->text(), QStringLiteral("Off \u2014 text arrives through the clipboard"));
        QCOMPARE(screen->actions()->primary()->text(), QStringLiteral("Turn on accessibility"));
        QVERIFY(screen->continueWithoutButton()->isVisible());
        press(screen->actions()->primary());
        QCOMPARE(desktop.accessibility.enableRequests, 1);
        QCOMPARE(view->step(), Step::hotkey);
        QVERIFY(desktop.permissions->directInsertionAvailable());
    }

    // When the fake cannot be enabled, the primary button leaves the user on this step, and the
    // continue-without button is the way forward.
    void accessibilityThatWillNotTurnOnStillLetsTheUserOn() {
        Desktop desktop;
        desktop.accessibility.enabled = false;
        desktop.accessibility.enablable = false;
        desktop.rebuildPermissions();
        auto view = desktop.view(Step::accessibility);
        view->show();
        auto* screen = static_cast<OnboardA11yView*>(view->screen());
        press(screen->actions()->primary());
        QCOMPARE(view->step(), Step::accessibility);
        press(screen->continueWithoutButton());
        QCOMPARE(view->step(), Step::hotkey);
    }

    // With the key synthesizer unavailable the screen says that the XTest extension is missing;
    // the labels are joined so the phrase is found even across label boundaries.
    void noXTestIsSaidPlainly() {
        Desktop desktop;
        desktop.keys.available = false;
        desktop.rebuildPermissions();
        auto view = desktop.view(Step::accessibility);
        QVERIFY(labels(view->screen()).join('\n').contains(QStringLiteral("XTest extension is missing")));
    }

    // While the try-out shows, the real shortcut only lights the key caps; leaving gives it back.
    void shortcutTryOutNeverRecords_data() {
        QTest::addColumn<QString>("leaving");
        QTest::newRow("continue") << QStringLiteral("continue");
        QTest::newRow("skip") << QStringLiteral("skip");
        QTest::newRow("panel closed") << QStringLiteral("close");
    }

    // Showing the shortcut screen suspends the real hotkeys. A registered press then only lights
    // the key caps and changes the primary text, and never reaches onToggleRequest. Leaving by
    // continue, skip or hiding the view lifts the suspension, so the next press toggles exactly
    // once.
    void shortcutTryOutNeverRecords() {
        QFETCH(QString, leaving);
        Desktop desktop;
        int toggles = 0;
        desktop.hotkeys.onToggleRequest = [&] { ++toggles; };
        QVERIFY(desktop.hotkeys.registerShortcut(49, 2048)); // Alt+Space
        auto view = desktop.view(Step::hotkey);
        auto* screen = static_cast<OnboardHotkeyView*>(view->screen());
        view->show();
        QVERIFY(desktop.hotkeys.suspended);
        QCOMPARE(screen->actions()->primary()->text(), QStringLiteral("I'll try it"));
        QStringList caps;
        for (OBKeyCapView* cap : screen->keyCaps())
            caps << cap->label();
        QCOMPARE(caps, (QStringList{"Alt", "Space"}));

        desktop.registrar.pressRegistered();
        // Processing events gives the press a chance to reach the manager and the screen before
        // anything is counted.
        QCoreApplication::processEvents();
        QCOMPARE(toggles, 0);
        QVERIFY(screen->hotkeyPressed());
        QVERIFY(screen->keyCaps().first()->isDown() && screen->keyCaps().last()->isDown());
        QCOMPARE(screen->actions()->primary()->text(), QStringLiteral("Got it \u2192"));

        if (leaving == QLatin1String("continue"))
            press(screen->actions()->primary());
        else if (leaving == QLatin1String("skip"))
            press(screen->actions()->secondary());
        else
            view->hide();
        QVERIFY(!desktop.hotkeys.suspended);
        desktop.registrar.pressRegistered();
        QCoreApplication::processEvents();
        QCOMPARE(toggles, 1);
    }

    // Modifiers are joined with "+" and separated from the key by " + ". Any modifier makes the
    // hint start with "Hold", a key alone starts with "Press", and a modifier alone has no key
    // part.
    void shortcutHint_data() {
        QTest::addColumn<QStringList>("modifiers");
        QTest::addColumn<std::optional<QString>>("key");
        QTest::addColumn<QString>("hint");
        const QString ending = " anywhere on your computer. Speak. Release. Done.";
        QTest::newRow("modifier and key")
            << QStringList{"Alt"} << std::optional<QString>("Space") << "Hold Alt + Space" + ending;
        QTest::newRow("two modifiers") << QStringList{"Ctrl", "Shift"} << std::optional<QString>("K")
                                       << "Hold Ctrl+Shift + K" + ending;
        QTest::newRow("key alone") << QStringList{} << std::optional<QString>("Esc") << "Press Esc" + ending;
        QTest::newRow("modifier alone") << QStringList{"Alt"} << std::optional<QString>() << "Hold Alt" + ending;
    }

    void shortcutHint() {
        QFETCH(QStringList, modifiers);
        QFETCH(std::optional<QString>, key);
        QFETCH(QString, hint);
        QCOMPARE(OnboardHotkeyView::hint(modifiers, key), hint);
    }

    // Choosing "Tap to toggle" writes the recording mode at once and does not leave the step.
    void tapToToggleIsWrittenAtOnce() {
        Desktop desktop;
        desktop.settings.setRecordingMode(RecordingMode::hold);
        auto view = desktop.view(Step::recordingMode);
        view->show();
        QAbstractButton* toggle = nullptr;
        for (QAbstractButton* button : view->screen()->findChildren<QAbstractButton*>())
            if (button->text() == QStringLiteral("Tap to toggle"))
                toggle = button;
        QVERIFY(toggle);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(desktop.settings.recordingMode(), RecordingMode::toggle);
        QCOMPARE(view->step(), Step::recordingMode);
    }

    // The typed address is trimmed and sent as the email query item; an empty or blank field adds
    // no email, and the page's own from=app item is kept.
    void signInOpensThePage_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("opened");
        QTest::newRow("address") << QStringLiteral("  ada@example.com  ")
                                 << QStringLiteral("https://auth.example/sign-in?from=app&email=ada@example.com");
        QTest::newRow("empty") << QString() << QStringLiteral("https://auth.example/sign-in?from=app");
        QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("https://auth.example/sign-in?from=app");
    }

    void signInOpensThePage() {
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        InMemoryBundleInfo bundle;
        bundle.set(QStringLiteral("WebAuthURL"), QStringLiteral("https://auth.example/sign-in?from=app"));
        FakeWorkspace workspace;
        ManualClock clock;
        SignInAttempts attempts(clock);
        SignInView view(bundle, workspace, attempts);
        view.show();
        QTest::keyClicks(view.emailField(), typed);
        // Return in the field sends nothing; only the continue button opens the page.
        QTest::keyClick(view.emailField(), Qt::Key_Return); // Return sends nothing
        QVERIFY(workspace.opened.isEmpty());
        QTest::mouseClick(view.continueButton(), Qt::LeftButton);
        QCOMPARE(workspace.opened.size(), 1);
        const QUrl url = workspace.opened.first();
        QCOMPARE(url.adjusted(QUrl::RemoveQuery), QUrl("https://auth.example/sign-in"));
        // Both sides are compared decoded, so the encoding of "@" does not matter; with no email
        // both sides are empty.
        QCOMPARE(QUrlQuery(url).queryItemValue("email", QUrl::FullyDecoded),
                 QUrlQuery(QUrl(opened)).queryItemValue("email", QUrl::FullyDecoded));
        QCOMPARE(QUrlQuery(url).queryItemValue("from"), QStringLiteral("app"));
    }

    // With no WebAuthURL in the bundle, continuing opens nothing even when an address is filled
    // in.
    void signInWithoutAPageOpensNothing() {
        InMemoryBundleInfo bundle;
        FakeWorkspace workspace;
        ManualClock clock;
        SignInAttempts attempts(clock);
        SignInView view(bundle, workspace, attempts);
        view.emailField()->setText("ada@example.com");
        view.continueWithEmail();
        QVERIFY(workspace.opened.isEmpty());
    }

    // Both single sign-on buttons are disabled and carry the coming-soon tip, and so does their
    // parent widget.
    void singleSignOnIsComingSoon() {
        InMemoryBundleInfo bundle;
        FakeWorkspace workspace;
        ManualClock clock;
        SignInAttempts attempts(clock);
        SignInView view(bundle, workspace, attempts);
        QCOMPARE(view.singleSignOnButtons().size(), 2);
        for (QPushButton* button : view.singleSignOnButtons()) {
            QVERIFY(!button->isEnabled());
            QCOMPARE(button->toolTip(), SignInView::comingSoon());
        }
        QCOMPARE(view.singleSignOnButtons().first()->parentWidget()->toolTip(), SignInView::comingSoon());
    }
};

QTEST_MAIN(OnboardingTest)
#include "tst_onboarding.moc"
