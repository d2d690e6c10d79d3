/*
 * Renders the companion panel and the recording overlays in a series of states for screenshots,
 * calling the caller's visit with a name and a screen region at each stop. tourPanel wires the
 * panel to in-memory settings, fake services, a canned engine service and a temporary history. It
 * then walks it through the output modes, the detail pages, the settings tabs, sign-in and
 * onboarding. tourOverlays drives a RecordingHUDController and an InfoIslandController through
 * phases and payloads. Both move a ManualClock by hand so animations reach their end state, and
 * both wait settleMs before each visit.
 */
#include "InterfaceTour.h"

#include "core/account/AccountStore.h"
#include "core/auth/SignInAttempts.h"
#include "core/cloud/EngineSettingsService.h"
#include "core/history/DictationHistory.h"
#include "core/paste/PasteKeys.h"
#include "core/paste/PermissionsManager.h"
#include "core/settings/SettingsModel.h"
#include "core/support/NotificationCenter.h"
#include "core/updates/UpdateController.h"
#include "core/updates/Updater.h"
#include "core/vocabulary/VocabularyStore.h"
#include "support/FakeAuthService.h"
#include "support/FakeDesktop.h"
#include "support/InMemoryBundleInfo.h"
#include "support/InMemoryUserDefaults.h"
#include "support/ManualClock.h"
#include "ui/hud/DesktopScreens.h"
#include "ui/hud/InfoIslandController.h"
#include "ui/hud/OverlayGeometry.h"
#include "ui/hud/RecordingHUDController.h"
#include "ui/hud/RecordingHUDView.h"
#include "ui/onboarding/OnboardingView.h"
#include "ui/panel/PanelStyle.h"
#include "ui/panel/PanelWindow.h"
#include "ui/panel/pages/CompanionPanelPages.h"
#include "ui/panel/pages/EnginesSection.h"
#include "ui/panel/pages/OverviewPage.h"
#include "ui/panel/pages/SettingsPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

namespace parlanote::test {

using Phase = RecordingFlowCoordinator::Phase;

namespace {

// Reports both permissions as granted to the state router; the onboarding shots vary the separate
// PermissionsManager fakes instead.
struct AllGranted final : PermissionsObserving {
    bool microphoneGranted() const override { return true; }
    bool accessibilityGranted() const override { return true; }
};

} // namespace

// Prefixes every shot "panel-light-" or "panel-dark-" by light, and sets the dark style back when
// it ends.
void tourPanel(bool light, const TourVisit& visit, int settleMs) {
    PanelStyle::setLight(light);
    InMemoryUserDefaults defaults;
    InMemoryBundleInfo bundle;
    SettingsModel settings(defaults, bundle);
    settings.setSavedLanguages({TargetLanguage::en, TargetLanguage::es, TargetLanguage::de});
    VocabularyStore vocabulary(defaults);
    AccountStore account;
    account.setEmail(QStringLiteral("ada@example.com"));
    NotificationCenter notifications;
    ManualClock clock;
    FakeAccessibilityService accessibility;
    FakeKeySynthesizer keys;
    FakeMicrophone microphone;
    FakeWorkspace workspace;
    PermissionsManager permissionsManager(accessibility, keys, microphone, clock);
    PanelContext context{settings, vocabulary, account, notifications, nullptr, QStringLiteral("0.1.0")};
    // The local cloud's engines: speech through a server on this machine, clean-up built in.
    struct ShownEngines : EngineSettingsService {
        // Only the recognizer is filled in: a server at a local URL with a key set; the other
        // choices keep their defaults.
        QCoro::Task<EngineChoices> load() override {
            EngineChoices shown;
            shown.recognizer.server = true;
            shown.recognizer.url = QStringLiteral("http://127.0.0.1:8080");
            shown.recognizer.model = QStringLiteral("large-v3");
            shown.recognizer.keySet = true;
            co_return shown;
        }
        // Echoes what was saved, so the engines section keeps its edits.
        QCoro::Task<EngineChoices> save(EngineChoices saved) override { co_return saved; }
        QCoro::Task<EngineCheck> test(Role, EngineChoice) override {
            EngineCheck check;
            check.reached = true;
            check.said = QStringLiteral("large-v3, distil-large-v3");
            co_return check;
        }
    } engines;
    context.engines = &engines;
    context.deleteAccount = []() -> QCoro::Task<void> { throw std::runtime_error("refused"); };
    context.bundle = &bundle;
    context.workspace = &workspace;
    context.permissions = &permissionsManager;
    SignInAttempts signInAttempts(clock);
    context.signInAttempts = &signInAttempts;
    QTemporaryDir historyFolder;
    // Lives in a temporary folder; two landed entries (one inserted, one on the clipboard) and one
    // failed entry give the "recent" page three rows.
    DictationHistory history(historyFolder.path(), historyFolder.filePath("history.json"), clock, [] { return false; });
    history.landed(QStringLiteral("Please send the quarterly report by Friday."), DictationJournal::Landing::inserted,
                   std::nullopt);
    history.landed(QStringLiteral("Let's meet at ten."), DictationJournal::Landing::clipboard, std::nullopt);
    history.failed({}, QStringLiteral("book a table for four"), QStringLiteral("process"), std::nullopt);
    context.history = &history;
    // As installed from the package.
    InMemoryBundleInfo packaged{{{BundleInfo::updatesByPackageManager, QStringLiteral("YES")}}};
    UpdateController updates(packaged, [] { return std::unique_ptr<Updater>(); });
    context.updates = &updates;
    context.desktopLine = [] {
        return QCoreApplication::translate("parlanote::Shell", "Desktop  Wayland, shortcut %1 (set by the desktop)")
            .arg(QStringLiteral("Alt+Space"));
    };
    AllGranted permissions;
    FakeAuthService auth;
    // Placement takes the visible frame of the screen under the pointer and always asks for the
    // top-right corner.
    CompanionPanelController panel(CompanionPanelStateRouter(permissions, auth, true), clock,
                                   companionPanelPages(context),
                                   {[] { return DesktopScreens::visibleFrameAt(DesktopScreens::pointerLocation()); },
                                    [] { return PanelGeometry::Corner::topRight; }});
    // Each shot advances the clock by one second, then waits. The region is the overview's
    // geometry grown by 12 px on every side, joined with the detail panel's when one is shown. For
    // example, an overview at 0,0 360x500 gives -12,-12 384x524.
    const auto shoot = [&](const QString& name) {
        clock.advance(std::chrono::seconds(1));
        QTest::qWait(settleMs);
        QRect region = panel.overviewPanel()->geometry().adjusted(-12, -12, 12, 12);
        if (panel.isDetailShown())
            region = region.united(panel.detailPanel()->geometry().adjusted(-12, -12, 12, 12));
        visit({(light ? QStringLiteral("panel-light-") : QStringLiteral("panel-dark-")) + name, region});
    };
    const auto overview = [&] { return static_cast<OverviewPage*>(panel.overviewPanel()->page()); };
    panel.show();
    // One overview shot per output mode, with the mode changed through the settings model.
    for (const auto& [name, mode] :
         {std::pair{"raw", OutputMode::transcribe}, std::pair{"cleanup", OutputMode::cleanup},
          std::pair{"translate", OutputMode::translation}}) {
        settings.setOutputMode(mode);
        shoot(QStringLiteral("overview-") + QString::fromLatin1(name));
    }
    overview()->openDropdown(OpenDropdown::languageTo);
    shoot(QStringLiteral("overview-translate-dropdown"));
    QApplication::activePopupWidget()->close();
    // Words are added before the detail pages are visited, so the vocabulary page shows all four.
    for (const char* word : {"Parlanote", "Kubernetes", "Ada Lovelace", "QCoro"})
        vocabulary.add(QString::fromLatin1(word));
    for (const auto& [name, variant] :
         {std::pair{"languages", DetailVariant::languages}, std::pair{"vocabulary", DetailVariant::vocabulary},
          std::pair{"settings", DetailVariant::settings}, std::pair{"recent", DetailVariant::recent}}) {
        panel.toggleDetail(variant);
        shoot(QStringLiteral("detail-") + QString::fromLatin1(name));
    }
    // Toggles to the settings page again after the loop ended on "recent", then advances the clock
    // so the page is in place before it is cast.
    panel.toggleDetail(DetailVariant::settings);
    clock.advance(std::chrono::seconds(1)); // the cross-fade puts the settings page in
    auto* page = static_cast<SettingsPage*>(panel.detailPanel()->page());
    // Finds the live-words checkbox by its translated label and scrolls every enclosing scroll
    // area until it shows with a 60 px margin.
    for (QCheckBox* box : page->findChildren<QCheckBox*>())
        if (box->text() == SettingsPage::tr("Show words while I speak"))
            for (QWidget* up = box; up; up = up->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(up))
                    scroll->ensureWidgetVisible(box, 0, 60);
    shoot(QStringLiteral("detail-settings-dictation-live"));
    page->selectTab(SettingsPage::Tab::pasting);
    shoot(QStringLiteral("detail-settings-pasting-empty"));
    context.recentPasteTargets = [] {
        return QList<PasteTarget>{{{"xterm"}, 0, {}},
                                  {{"lxterminal"}, 0, QStringLiteral("terminal")},
                                  {{"mousepad"}, 0, QStringLiteral("text")}};
    };
    settings.setPasteKeys(QStringLiteral("mousepad"), PasteKeys::typeText);
    clock.advance(std::chrono::seconds(1));
    shoot(QStringLiteral("detail-settings-pasting"));
    page->selectTab(SettingsPage::Tab::general);
    shoot(QStringLiteral("detail-settings-general"));
    // Runs the canned engine check, then scrolls the engines section into view before the shot.
    page->enginesSection()->test();
    for (QWidget* up = page->enginesSection(); up; up = up->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(up))
            scroll->ensureWidgetVisible(page->enginesSection(), 0, 0);
    clock.advance(std::chrono::seconds(1));
    shoot(QStringLiteral("detail-settings-engines-tested"));
    page->selectTab(SettingsPage::Tab::account);
    shoot(QStringLiteral("detail-settings-account"));
    // Both steps are needed: the request and then the confirmation, which reaches the throwing
    // deleteAccount.
    page->requestDelete();
    page->confirmDelete();
    shoot(QStringLiteral("detail-settings-delete-failed"));

    panel.route(CompanionPanelState::signIn());
    shoot(QStringLiteral("sign-in"));
    // Sets the shortcut that the onboarding hotkey step shows.
    settings.setHotkeyModifiers(2048); // Alt+Space
    settings.setHotkeyKeyCode(49);
    // Two passes, first with both permissions granted, then with both missing; the manager
    // re-checks the fakes so the onboarding pages read the new states.
    for (const bool granted : {true, false}) {
        microphone.current = granted ? MicrophoneAuthorizer::Status::authorized : MicrophoneAuthorizer::Status::denied;
        accessibility.enabled = granted;
        permissionsManager.checkMicrophone();
        permissionsManager.checkAccessibility();
        const QString suffix = granted ? QStringLiteral("-granted") : QStringLiteral("-missing");
        // Routing to sign-in first and then to onboarding rebuilds the onboarding view. The view
        // is fetched again each pass because the page is replaced.
        panel.route(CompanionPanelState::signIn());
        panel.route(CompanionPanelState::onboarding(OnboardingStep::microphone));
        auto* onboarding = static_cast<OnboardingView*>(panel.overviewPanel()->page());
        for (const auto& [name, step] :
             {std::pair{"microphone", OnboardingStep::microphone},
              std::pair{"accessibility", OnboardingStep::accessibility}, std::pair{"hotkey", OnboardingStep::hotkey},
              std::pair{"recording-mode", OnboardingStep::recordingMode}, std::pair{"done", OnboardingStep::done}}) {
            onboarding->goTo(step);
            shoot(QStringLiteral("onboarding-") + QString::fromLatin1(name) + suffix);
        }
    }
    // Goes back to the hotkey step and posts the pressed notification for the confirmation shot.
    static_cast<OnboardingView*>(panel.overviewPanel()->page())->goTo(OnboardingStep::hotkey);
    context.notifications.post(NotificationCenter::hotkeyPressed);
    shoot(QStringLiteral("onboarding-hotkey-pressed"));
    panel.close();
    clock.advance(std::chrono::seconds(1));
    PanelStyle::setLight(false);
}

// Unlike tourPanel's shots, stop only waits; the clock is advanced explicitly where an animation
// must finish.
void tourOverlays(const TourVisit& visit, int settleMs) {
    const auto stop = [&](const char* name, const QRect& region) {
        QTest::qWait(settleMs);
        visit({QString::fromLatin1(name), region});
    };
    ManualClock clock;
    FakeKeyEventMonitor keys;
    HUDPlacement placement = HUDPlacement::nearCursor;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The pointer starts at the screen centre in design coordinates, so the near-cursor placement
    // puts the pill there.
    QPointF pointer = OverlayGeometry::toDesign(QPointF(screen.center()), screen.height());
    RecordingHUDController::Screens screens = RecordingHUDController::desktopScreens();
    // The lambda reads pointer by reference, so reassigning pointer later moves the overlays.
    screens.mouseLocation = [&] { return pointer; };
    RecordingHUDController hud(
        clock, [&] { return placement; }, screens);
    InfoIslandController island(hud, keys, clock);
    // A 420 px wide region centred on the pill, from 80 px above its top to below px under its
    // bottom. For example, a pill at 500,400 80x30 gives 330,320 420x180.
    const auto around = [&](int below = 70) {
        const QRect pill = hud.panel()->geometry();
        return QRect(pill.center().x() - 210, pill.top() - 80, 420, 80 + pill.height() + below);
    };

    hud.handle(Phase::recording);
    stop("hud-silent", around());
    hud.handleSpeechActivity(true);
    // Rising input levels feed the meter for the speaking shot.
    for (float level : {0.004f, 0.01f, 0.02f, 0.035f, 0.05f, 0.06f})
        hud.viewModel().ingestLevel(level);
    stop("hud-speaking", around());
    hud.showLiveWords(QStringLiteral("please send the quarterly"));
    stop("hud-live-words", around());
    hud.showLiveWords(QStringLiteral("please send the quarterly report by friday and copy the whole team on it"));
    stop("hud-live-words-long", around());
    // The 300 ms step lets the processing look settle before the shot.
    hud.handle(Phase::processing);
    clock.advance(std::chrono::milliseconds(300));
    stop("hud-processing", around());
    // The error and saved states get their own short clock steps (60 ms and 450 ms) before their
    // shots.
    hud.showError();
    clock.advance(std::chrono::milliseconds(60));
    stop("hud-error", around());
    hud.handle(Phase::recording);
    hud.showSaved();
    clock.advance(std::chrono::milliseconds(450));
    stop("hud-saved", around());

    // The same saved payload is shown twice, with different paste-key labels set on the view model
    // before the second and third payloads.
    island.show(InfoIslandPayload::savedToClipboard, std::nullopt);
    stop("island-saved", around());
    island.viewModel().setPasteKeys(PasteKeysTable::label(PasteKeys::ctrlShiftV));
    island.show(InfoIslandPayload::savedToClipboard, std::nullopt);
    stop("island-saved-terminal", around());
    island.viewModel().setPasteKeys(PasteKeysTable::label(PasteKeys::ctrlV));
    island.show(InfoIslandPayload::passwordField, std::nullopt);
    stop("island-password-field", around());
    island.show(InfoIslandPayload::reconnecting, std::nullopt);
    stop("island-reconnecting", around());
    island.show(InfoIslandPayload::signedOut, std::nullopt);
    stop("island-signed-out", around());

    // Near the top of the screen the island goes below the pill.
    pointer = OverlayGeometry::toDesign(QPointF(screen.center().x(), 30), screen.height());
    // Re-entering recording after the pointer move places the pill near the top; the region starts
    // at the screen's top edge and is 170 px high.
    hud.handle(Phase::recording);
    island.show(InfoIslandPayload::reconnecting, std::nullopt);
    const QRect pill = hud.panel()->geometry();
    stop("island-below-pill", QRect(pill.center().x() - 210, 0, 420, 170));

    // Switches to bottom-centre placement. Hiding the island and advancing by its fade duration
    // clears it before the next shots.
    placement = HUDPlacement::bottomCenter;
    island.hide(InfoIslandDismissReason::external, false);
    clock.advance(InfoIslandController::fadeDuration);
    hud.handle(Phase::recording);
    // The region runs from 100 px above the pill to the screen's bottom edge. The +101 counts both
    // ends because QRect::bottom is inclusive: with the screen bottom at 1079 and the pill top at
    // 1000, it gives y 900 and height 180.
    const auto bottomArea = [&] {
        const QRect bottom = hud.panel()->geometry();
        return QRect(bottom.center().x() - 210, bottom.top() - 100, 420, screen.bottom() - bottom.top() + 101);
    };
    // No room below the pill there: the words go above it.
    hud.handleSpeechActivity(true);
    hud.showLiveWords(QStringLiteral("we need more time to finish the"));
    stop("hud-live-words-bottom-center", bottomArea());
    // Processing at the bottom centre is shot in the same area as the live words.
    hud.handle(Phase::processing);
    stop("hud-bottom-center", bottomArea());
}

} // namespace parlanote::test
