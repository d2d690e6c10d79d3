/*
 * Builds a settings page with four tabs under a segmented control. All four tabs sit in one card
 * widget, and only the selected one is visible. selectTab animates the card's fixed height from
 * its old height to the size hint of the new tab, and when the animation finishes the fixed height
 * is released. Most controls write straight into SettingsModel or call optional context callbacks.
 * The microphone, paste-keys and interface-language pickers open a HubMenu just below a FieldPill.
 * The paste-keys rows are rebuilt whenever pasteKeysChanged fires. Deleting the account takes two
 * steps: a button reveals a confirmation, and confirming runs the deleteAccount coroutine
 * detached, guarded by m_deleting and a QPointer.
 */
#include "ui/panel/pages/SettingsPage.h"

#include "core/account/AccountStore.h"
#include "core/settings/HotkeyDisplayFormatter.h"
#include "core/settings/SettingsModel.h"
#include "core/support/Detached.h"
#include "core/updates/UpdateController.h"
#include "ui/design/InterfaceLanguage.h"
#include "ui/panel/MicrophoneList.h"
#include "ui/panel/PanelStyle.h"
#include "ui/panel/components/FieldPill.h"
#include "ui/panel/components/GhostButton.h"
#include "ui/panel/components/HUDPositionThumbnail.h"
#include "ui/panel/components/HubMenu.h"
#include "ui/panel/components/KeyCapChip.h"
#include "ui/panel/components/PasteCuePreview.h"
#include "ui/panel/components/RecordingModeCard.h"
#include "ui/panel/components/SecondaryButton.h"
#include "ui/panel/components/SegmentedControl.h"
#include "ui/panel/pages/EnginesSection.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace parlanote {

namespace {

// A vertical layout with no margins and 8 px spacing, installed on the given widget. It is
// returned so that callers can change its margins.
QVBoxLayout* column(QWidget* widget) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return layout;
}

// Two or more choices, one checked, each writing its value.
template <typename T>
QWidget* choices(QWidget* parent, const QList<std::pair<QString, T>>& options, T current,
                 const std::function<void(T)>& choose) {
    // The QButtonGroup is exclusive by default, so checking one button unchecks the others. If
    // current matches no option, no button starts checked.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(row);
    for (const auto& [label, value] : options) {
        QPushButton* button = PanelStyle::button(label, "segment", row);
        button->setCheckable(true);
        button->setChecked(value == current);
        group->addButton(button);
        // value = value copies each option's value into its own lambda. A structured binding
        // cannot be captured directly before C++20.
        QObject::connect(button, &QPushButton::clicked, row, [choose, value = value] { choose(value); });
        layout->addWidget(button);
    }
    return row;
}

// A packaged build names who brings its updates instead of a state that never changes.
QString updatesLine(const UpdateController* updates) {
    // The package-manager check comes first, so a packaged build shows that line even when updates
    // are disabled. A null controller counts as off.
    if (updates && updates->isManagedByPackageManager())
        return QCoreApplication::translate("parlanote::SettingsPage", "Updates: through your package manager");
    if (!updates || !updates->isEnabled())
        return QCoreApplication::translate("parlanote::SettingsPage", "Updates  Off");
    return QCoreApplication::translate("parlanote::SettingsPage", "Updates  %1").arg(updates->statusText());
}

} // namespace

SettingsPage::SettingsPage(PanelContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_card(new QWidget(this)) {
    PanelStyle::apply(this);
    setFixedWidth(360);
    QVBoxLayout* layout = column(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(PanelStyle::title(tr("Settings"), this));
    // The label order must match the order of m_tabs below and the Tab values. The chosen index is
    // cast to Tab and then used as an index into m_tabs.
    m_tabBar = new SegmentedControl({tr("Dictation"), tr("Pasting"), tr("General"), tr("Account")}, this);
    connect(m_tabBar, &SegmentedControl::chosen, this, [this](int index) { selectTab(Tab(index)); });
    layout->addWidget(m_tabBar);
    // Only the selected tab is shown, so the card is as tall as that tab and no taller.
    QVBoxLayout* card = column(m_card);
    m_tabs = {buildDictationTab(), buildPastingTab(), buildGeneralTab(), buildAccountTab()};
    for (QWidget* page : m_tabs)
        card->addWidget(page);
    layout->addWidget(m_card);
    // The animation only ever runs from selectTab, between the old card height and the new tab's
    // size hint.
    m_cardHeight.setDuration(cardHeightDuration);
    m_cardHeight.setEasingCurve(QEasingCurve::InOutQuad);
    // Each animation step pins the card at the interpolated height. The finished handler below
    // lifts that pin again.
    connect(&m_cardHeight, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& height) { m_card->setFixedHeight(height.toInt()); });
    // Afterwards the card follows its content again (the delete confirmation makes it taller).
    connect(&m_cardHeight, &QVariantAnimation::finished, this, [this] {
        m_card->setMinimumHeight(0);
        m_card->setMaximumHeight(QWIDGETSIZE_MAX);
    });
    // The page is not yet shown during construction, so this only sets which tab is visible,
    // without animating.
    selectTab(Tab::dictation);
}

// The card takes the height of the selected tab's content, growing or shrinking to it.
void SettingsPage::selectTab(Tab tab) {
    // The old height must be read before the visibility changes, or it would already reflect the
    // new tab.
    const int from = m_card->height();
    m_selected = int(tab);
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setVisible(i == m_selected);
    m_tabBar->setCurrentIndex(int(tab));
    // Stopping any running animation and releasing the pin lets the card take the new tab's
    // natural size. The early return below relies on this.
    m_cardHeight.stop();
    m_card->setMinimumHeight(0);
    m_card->setMaximumHeight(QWIDGETSIZE_MAX);
    // Hidden pages and tabs of equal height skip the animation. Otherwise the card moves, for
    // example, from 420 px to a 300 px tab over cardHeightDuration.
    if (!isVisible() || from == cardHeightTarget())
        return;
    m_cardHeight.setStartValue(from);
    m_cardHeight.setEndValue(cardHeightTarget());
    m_cardHeight.start();
}

int SettingsPage::cardHeightTarget() const {
    // The tab's own size hint serves as the target because the card's layout adds no margins
    // around it.
    return m_tabs[m_selected]->sizeHint().height();
}

QWidget* SettingsPage::buildDictationTab() {
    SettingsModel& settings = m_context.settings;
    auto* tab = new QWidget(this);
    QVBoxLayout* layout = column(tab);
    layout->addWidget(PanelStyle::caption(tr("Activation & Shortcut"), tab));
    auto* keys = new QHBoxLayout();
    const int keyCode = settings.activeHotkeyKeyCode();
    const auto parts = HotkeyDisplayFormatter::split(quint32(settings.activeHotkeyModifiers()), quint32(keyCode));
    // When keyCode is negative the shortcut has no key: only modifier chips are shown, and they
    // receive true in the third argument, which otherwise only the key chip gets.
    for (const QString& modifier : parts.modifiers)
        keys->addWidget(new KeyCapChip(modifier, false, keyCode < 0, tab));
    if (keyCode >= 0)
        keys->addWidget(new KeyCapChip(parts.key, parts.key.size() > 1, true, tab));
    keys->addStretch();
    layout->addLayout(keys);
    auto* modes = new QHBoxLayout();
    auto* modeGroup = new QButtonGroup(tab);
    for (auto* card :
         {new RecordingModeCard(RecordingMode::hold, tr("Hold"), tr("Speak while you hold the shortcut"), tab),
          new RecordingModeCard(RecordingMode::toggle, tr("Toggle"), tr("Press to start, again to stop"), tab)}) {
        // The two cards form an exclusive group. Each click writes its own mode, which is captured
        // by value.
        card->setChecked(card->mode() == settings.recordingMode());
        connect(card, &QAbstractButton::clicked, &settings,
                [&settings, mode = card->mode()] { settings.setRecordingMode(mode); });
        modeGroup->addButton(card);
        modes->addWidget(card);
    }
    layout->addLayout(modes);
    // Without a microphone list, m_microphone stays null and neither picker method is connected;
    // both dereference m_microphone and the list.
    if (m_context.microphones) {
        layout->addWidget(PanelStyle::caption(tr("Microphone"), tab));
        m_microphone = new FieldPill(tr("Input"), tab);
        connect(m_microphone, &QAbstractButton::clicked, this, [this] { openMicrophones(); });
        // The label follows both the devices that are present and the stored choice.
        connect(m_context.microphones, &MicrophoneList::changed, this, [this] { refreshMicrophone(); });
        connect(&settings, &SettingsModel::microphoneSourceChanged, this, [this] { refreshMicrophone(); });
        layout->addWidget(m_microphone);
        refreshMicrophone();
    }
    auto* streaming = new QCheckBox(tr("Recognise while I speak"), tab);
    streaming->setChecked(settings.recogniseWhileSpeaking());
    connect(streaming, &QCheckBox::toggled, &settings, &SettingsModel::setRecogniseWhileSpeaking);
    layout->addWidget(streaming);
    layout->addWidget(PanelStyle::caption(
        tr("The text is ready a moment after you stop. Off: the recording is sent when you stop."), tab));
    // The words come from recognition while speaking: without it there are none to show.
    auto* liveWords = new QCheckBox(tr("Show words while I speak"), tab);
    liveWords->setChecked(settings.showLiveWords());
    // The enabled state starts from streaming and, through the connection below, follows it.
    // Disabling the box leaves the stored showLiveWords value unchanged.
    liveWords->setEnabled(streaming->isChecked());
    connect(liveWords, &QCheckBox::toggled, &settings, &SettingsModel::setShowLiveWords);
    connect(streaming, &QCheckBox::toggled, liveWords, &QWidget::setEnabled);
    layout->addWidget(liveWords);
    auto* pauseMedia = new QCheckBox(tr("Pause media while dictating"), tab);
    pauseMedia->setChecked(settings.pauseMediaWhileDictating());
    connect(pauseMedia, &QCheckBox::toggled, &settings, &SettingsModel::setPauseMediaWhileDictating);
    layout->addWidget(pauseMedia);
    layout->addWidget(PanelStyle::caption(
        tr("Music and videos that are playing pause when you start, and play again when you are done."), tab));
    layout->addWidget(PanelStyle::caption(tr("HUD Position"), tab));
    auto* placements = new QHBoxLayout();
    auto* placementGroup = new QButtonGroup(tab);
    for (auto* thumbnail : {new HUDPositionThumbnail(HUDPlacement::nearCursor, tr("Near cursor"), tab),
                            new HUDPositionThumbnail(HUDPlacement::bottomCenter, tr("Bottom center"), tab)}) {
        // This follows the same pattern as the mode cards: an exclusive group, with the placement
        // captured by value.
        thumbnail->setChecked(thumbnail->placement() == settings.hudPlacement());
        connect(thumbnail, &QAbstractButton::clicked, &settings,
                [&settings, placement = thumbnail->placement()] { settings.setHudPlacement(placement); });
        placementGroup->addButton(thumbnail);
        placements->addWidget(thumbnail);
    }
    layout->addLayout(placements);
    layout->addWidget(PanelStyle::caption(tr("Paste Hints"), tab));
    auto* hints = new QCheckBox(tr("Show paste hints"), tab);
    hints->setChecked(settings.showPasteHints());
    connect(hints, &QCheckBox::toggled, &settings, &SettingsModel::setShowPasteHints);
    auto* hintsRow = new QHBoxLayout();
    hintsRow->addWidget(hints, 1);
    hintsRow->addWidget(new PasteCuePreview(tab));
    layout->addLayout(hintsRow);
    layout->addWidget(
        PanelStyle::caption(tr("A reminder when text lands on the clipboard instead of the field."), tab));
    layout->addStretch();
    return tab;
}

// The keys that paste in each application dictations went to lately, and in those the user chose keys
// for; "Automatic" names what the table picks there.
QWidget* SettingsPage::buildPastingTab() {
    SettingsModel& settings = m_context.settings;
    auto* tab = new QWidget(this);
    QVBoxLayout* layout = column(tab);
    layout->addWidget(PanelStyle::caption(tr("Paste Keys"), tab));
    // The container keeps the layout from column(). fillPasteKeys fetches that layout again
    // through layout() each time it refills the rows.
    m_pasteKeys = new QWidget(tab);
    column(m_pasteKeys);
    layout->addWidget(m_pasteKeys);
    fillPasteKeys();
    // Connected after the first fill, so the rows are built once now and again on each change.
    connect(&settings, &SettingsModel::pasteKeysChanged, this, [this] { fillPasteKeys(); });
    layout->addWidget(PanelStyle::caption(tr("Clipboard History"), tab));
    auto* hidden = new QCheckBox(tr("Keep dictations out of clipboard history"), tab);
    hidden->setChecked(settings.hideFromClipboardHistory());
    connect(hidden, &QCheckBox::toggled, &settings, &SettingsModel::setHideFromClipboardHistory);
    layout->addWidget(hidden);
    layout->addWidget(PanelStyle::caption(
        tr("Clipboard managers such as Klipper and CopyQ are asked not to keep them. The text stays on the "
           "clipboard until you copy something else."),
        tab));
    layout->addStretch();
    return tab;
}

// The rows are the union of recently pasted-into applications and applications with a stored
// choice. A stored-only application gets a target built from its id alone. Applications that are
// also recent keep their recent target, because of the contains check. QMap iterates in key order,
// so the rows are sorted: "kate" comes before "konsole".
void SettingsPage::fillPasteKeys() {
    QLayout* rows = m_pasteKeys->layout();
    while (QLayoutItem* item = rows->takeAt(0)) {
        if (QWidget* row = item->widget())
            row->deleteLater();
        delete item;
    }
    m_pasteKeysPills.clear();
    QMap<QString, PasteTarget>& targets = m_pasteTargets;
    targets.clear();
    for (const PasteTarget& target : m_context.recentPasteTargets())
        targets.insert(target.applicationId(), target);
    for (const QString& application : m_context.settings.pasteKeysByApplication().keys())
        if (!targets.contains(application))
            targets.insert(application, PasteTarget{{application}, 0, {}});
    // An empty application id cannot be offered, so it is dropped before deciding whether the list
    // is empty.
    targets.remove(QString());
    if (targets.isEmpty()) {
        rows->addWidget(PanelStyle::caption(tr("Dictate into an application once to choose how text is pasted there."),
                                            m_pasteKeys));
        return;
    }
    for (const PasteTarget& target : std::as_const(targets)) {
        const QString application = target.applicationId();
        auto* pill = new FieldPill(application, m_pasteKeys);
        const auto chosen = m_context.settings.pasteKeysFor(application);
        // A stored choice shows its own label. Otherwise the pill shows "Automatic" with the keys
        // the table picks for this target.
        pill->setValue(chosen ? PasteKeysTable::label(*chosen)
                              : tr("Automatic (%1)").arg(PasteKeysTable::label(PasteKeysTable::keysFor(target))));
        connect(pill, &QAbstractButton::clicked, this, [this, application] { openPasteKeys(application); });
        rows->addWidget(pill);
        m_pasteKeysPills.insert(application, pill);
    }
}

FieldPill* SettingsPage::pasteKeysPill(const QString& application) const {
    // Returns null for an application that has no row.
    return m_pasteKeysPills.value(application);
}

void SettingsPage::openPasteKeys(const QString& application) {
    FieldPill* pill = m_pasteKeysPills.value(application);
    // An application that has left the list since the rows were built has no pill, so nothing
    // opens.
    if (!pill)
        return;
    SettingsModel& settings = m_context.settings;
    const auto chosen = settings.pasteKeysFor(application);
    const PasteTarget target = m_pasteTargets.value(application);
    auto* menu = new HubMenu(this);
    // "Automatic" stores nullopt, clearing the per-application choice, and it is checked only when
    // nothing is stored. The four fixed options are checked by comparing them with the stored
    // optional.
    menu->addOption(tr("Automatic (%1)").arg(PasteKeysTable::label(PasteKeysTable::keysFor(target))), !chosen,
                    [&settings, application] { settings.setPasteKeys(application, std::nullopt); });
    for (const PasteKeys keys : {PasteKeys::ctrlV, PasteKeys::ctrlShiftV, PasteKeys::shiftInsert, PasteKeys::typeText})
        menu->addOption(PasteKeysTable::label(keys), chosen == keys,
                        [&settings, application, keys] { settings.setPasteKeys(application, keys); });
    // The menu is at least as wide as the pill and opens 4 px below it. The pill shows as open
    // until the menu hides.
    menu->setMinimumWidth(pill->width());
    pill->setOpen(true);
    connect(menu, &QMenu::aboutToHide, pill, [pill] { pill->setOpen(false); });
    menu->popup(pill->mapToGlobal(QPoint(0, pill->height() + 4)));
}

QWidget* SettingsPage::buildGeneralTab() {
    auto* tab = new QWidget(this);
    QVBoxLayout* layout = column(tab);
    SettingsModel& settings = m_context.settings;
    layout->addWidget(PanelStyle::caption(tr("Appearance"), tab));
    // The template argument is given explicitly because T cannot be deduced from the braced list
    // or from the lambda.
    layout->addWidget(choices<Appearance>(
        tab, {{tr("System"), Appearance::system}, {tr("Light"), Appearance::light}, {tr("Dark"), Appearance::dark}},
        settings.appearance(), [&settings](Appearance appearance) { settings.setAppearance(appearance); }));
    // The picker appears only when translations are shipped; otherwise there is nothing to choose.
    if (!InterfaceLanguage::shipped().isEmpty()) {
        layout->addWidget(PanelStyle::caption(tr("Interface language"), tab));
        auto* language = new FieldPill(tr("Language"), tab);
        language->setValue(interfaceLanguageLabel(settings.interfaceLanguage()));
        connect(language, &QAbstractButton::clicked, this, [this, language] { openInterfaceLanguage(language); });
        layout->addWidget(language);
        layout->addWidget(PanelStyle::caption(tr("Parlanote speaks it from its next start."), tab));
    }
    layout->addWidget(PanelStyle::caption(tr("Startup"), tab));
    auto* login = new QCheckBox(tr("Launch at login"), tab);
    // Either callback may be unset. Without a getter the box starts unchecked, and without a
    // setter toggling it changes nothing.
    login->setChecked(m_context.launchAtLogin && m_context.launchAtLogin());
    connect(login, &QCheckBox::toggled, this, [this](bool on) {
        if (m_context.setLaunchAtLogin)
            m_context.setLaunchAtLogin(on);
    });
    layout->addWidget(login);
    layout->addWidget(PanelStyle::caption(tr("Start Parlanote automatically when you log in."), tab));
    // The engines section exists only when the context provides engines.
    if (m_context.engines) {
        m_engines = new EnginesSection(*m_context.engines, tab);
        layout->addWidget(m_engines);
    }
    layout->addWidget(PanelStyle::caption(tr("About"), tab));
    // Lines of the desktop's words (a portal's shortcut, its failure) can be long: they wrap.
    const auto aboutLine = [tab](const QString& text) {
        auto* line = new QLabel(text, tab);
        line->setWordWrap(true);
        return line;
    };
    layout->addWidget(aboutLine(tr("Version  %1").arg(m_context.version)));
    layout->addWidget(aboutLine(updatesLine(m_context.updates)));
    if (m_context.desktopLine)
        layout->addWidget(aboutLine(m_context.desktopLine()));
    layout->addStretch();
    return tab;
}

QString SettingsPage::interfaceLanguageLabel(const QString& code) {
    // An empty code means following the system. The label then wraps the native name of what
    // resolve gives for the empty code.
    if (code.isEmpty())
        return tr("System (%1)").arg(InterfaceLanguage::nativeName(InterfaceLanguage::resolve(QString())));
    return InterfaceLanguage::nativeName(code);
}

void SettingsPage::openInterfaceLanguage(FieldPill* pill) {
    SettingsModel& settings = m_context.settings;
    auto* menu = new HubMenu(this);
    const QString chosen = settings.interfaceLanguage();
    // The options are the system choice, English, and then each shipped code. A choice writes the
    // setting and relabels the pill directly, because nothing else here updates that pill.
    for (const QString& code : QStringList{QString(), QStringLiteral("en")} + InterfaceLanguage::shipped())
        menu->addOption(interfaceLanguageLabel(code), chosen == code, [&settings, pill, code] {
            settings.setInterfaceLanguage(code);
            pill->setValue(interfaceLanguageLabel(code));
        });
    menu->setMinimumWidth(pill->width());
    pill->setOpen(true);
    connect(menu, &QMenu::aboutToHide, pill, [pill] { pill->setOpen(false); });
    menu->popup(pill->mapToGlobal(QPoint(0, pill->height() + 4)));
}

QWidget* SettingsPage::buildAccountTab() {
    auto* tab = new QWidget(this);
    QVBoxLayout* layout = column(tab);
    layout->addWidget(PanelStyle::caption(tr("Signed In"), tab));
    // An account without an email shows an empty label. The label is set once and not refreshed.
    layout->addWidget(new QLabel(m_context.account.email().value_or(QString()), tab));
    layout->addWidget(PanelStyle::caption(tr("Session"), tab));
    QPushButton* logOut = PanelStyle::button(tr("Log out"), "secondary", tab);
    connect(logOut, &QPushButton::clicked, this, [this] {
        // logOut is optional. The task it returns runs detached and is logged under "log_out".
        if (m_context.logOut)
            startDetached(m_context.logOut(), LogCategory::App, QStringLiteral("log_out"));
    });
    layout->addWidget(logOut);
    layout->addWidget(PanelStyle::caption(tr("Danger Zone"), tab));
    QPushButton* request = PanelStyle::button(tr("Delete account\u2026"), "danger", tab);
    connect(request, &QPushButton::clicked, this, [this] { requestDelete(); });
    layout->addWidget(request);
    layout->addWidget(
        PanelStyle::caption(tr("Permanently removes your account and data. You'll confirm on the next step."), tab));

    // The confirmation starts hidden inside the account tab. Showing it makes the tab taller, and
    // the card grows with it because its height is not pinned once the animation has finished.
    m_confirmation = new QWidget(tab);
    QVBoxLayout* confirm = column(m_confirmation);
    confirm->addWidget(PanelStyle::title(tr("Delete account?"), m_confirmation));
    confirm->addWidget(PanelStyle::caption(tr("This permanently erases your account, history, and saved "
                                              "data on every device. It can't be undone."),
                                           m_confirmation));
    auto* buttons = new QHBoxLayout();
    m_confirmDelete = new SecondaryButton(tr("Delete account"), tr("Deleting\u2026"), "danger", m_confirmation);
    auto* keep = new GhostButton(tr("Keep account"), m_confirmation);
    connect(m_confirmDelete, &QPushButton::clicked, this, [this] { confirmDelete(); });
    connect(keep, &QPushButton::clicked, this, [this] { keepAccount(); });
    buttons->addWidget(m_confirmDelete);
    buttons->addWidget(keep);
    confirm->addLayout(buttons);
    // The error caption starts empty and hidden, and confirmDelete hides it again on each new
    // attempt.
    m_deleteError = PanelStyle::caption({}, m_confirmation);
    m_deleteError->setStyleSheet(QStringLiteral("color: #ff5470;"));
    m_deleteError->hide();
    confirm->addWidget(m_deleteError);
    m_confirmation->hide();
    layout->addWidget(m_confirmation);
    layout->addStretch();
    return tab;
}

// The chosen device by its name for people; a chosen device that is not there says so.
void SettingsPage::refreshMicrophone() {
    const QString chosen = m_context.settings.microphoneSource();
    if (chosen.isEmpty()) {
        // An empty stored source means the system default.
        m_microphone->setValue(systemDefault());
        return;
    }
    for (const AudioInput::Source& source : m_context.microphones->sources())
        if (source.name == chosen) {
            m_microphone->setValue(source.description);
            return;
        }
    m_microphone->setValue(tr("%1 (not connected)").arg(chosen));
}

// The devices as they are now: "System default" first, the chosen one checked.
void SettingsPage::openMicrophones() {
    const QString chosen = m_context.settings.microphoneSource();
    auto* menu = new HubMenu(this);
    menu->addOption(systemDefault(), chosen.isEmpty(), [this] { m_context.settings.setMicrophoneSource({}); });
    // The sources are read when the menu opens, so a device plugged in later appears the next time
    // it opens.
    for (const AudioInput::Source& source : m_context.microphones->sources())
        menu->addOption(source.description, source.name == chosen,
                        [this, name = source.name] { m_context.settings.setMicrophoneSource(name); });
    menu->setMinimumWidth(m_microphone->width());
    m_microphone->setOpen(true);
    connect(menu, &QMenu::aboutToHide, m_microphone, [pill = m_microphone] { pill->setOpen(false); });
    menu->popup(m_microphone->mapToGlobal(QPoint(0, m_microphone->height() + 4)));
}

void SettingsPage::requestDelete() {
    m_confirmation->show();
}

void SettingsPage::keepAccount() {
    m_confirmation->hide();
}

bool SettingsPage::isConfirmingDelete() const {
    // isHidden is used rather than isVisible, so this stays true while another tab is selected.
    return !m_confirmation->isHidden();
}

QString SettingsPage::deleteError() const {
    // A hidden error reads as empty, even though the label keeps the text from an earlier failure.
    return m_deleteError->isHidden() ? QString() : m_deleteError->text();
}

void SettingsPage::confirmDelete() {
    // m_deleting blocks a second press while a deletion is running. A missing deleteAccount
    // callback makes the button do nothing.
    if (m_deleting || !m_context.deleteAccount)
        return;
    m_deleting = true;
    m_confirmDelete->setInFlight(true);
    m_deleteError->hide();
    startDetached(runDelete(), LogCategory::App, QStringLiteral("delete_account"));
}

// On success the application signs out and the panel moves to the sign-in page.
QCoro::Task<void> SettingsPage::runDelete() {
    // The page may be destroyed while the call is awaited, so self is checked before any member is
    // touched after the await.
    QPointer<SettingsPage> self(this);
    try {
        co_await m_context.deleteAccount();
    } catch (...) {
        // On a failure the error is shown, and the code then falls through to the same reset as a
        // success, so the button can be pressed again.
        if (!self)
            co_return;
        m_deleteError->setText(deleteFailedText());
        m_deleteError->show();
    }
    if (!self)
        co_return;
    m_deleting = false;
    m_confirmDelete->setInFlight(false);
}

} // namespace parlanote
