/*
 * The panel's main page: a mode selector, pickers shown according to the mode, cards for
 * languages, vocabulary and (when there is a history) recent dictations, and a footer. Every
 * relevant change to settings, vocabulary, history or pending updates leads to refresh, which
 * redraws the whole page from the models. User picks only write to SettingsModel and rely on those
 * signals to redraw. openDropdown builds a new HubMenu each time and places it under the pill that
 * opened it. Navigation goes back to the owner through the optional Callbacks.
 */
#include "ui/panel/pages/OverviewPage.h"

#include "core/history/DictationHistory.h"
#include "core/settings/HotkeyDisplayFormatter.h"
#include "core/settings/SettingsModel.h"
#include "core/settings/TranslationPair.h"
#include "core/updates/UpdateController.h"
#include "core/vocabulary/VocabularyStore.h"
#include "ui/panel/PanelStyle.h"
#include "ui/panel/components/FieldPill.h"
#include "ui/panel/components/GhostButton.h"
#include "ui/panel/components/HubMenu.h"
#include "ui/panel/components/SegmentedControl.h"
#include "ui/panel/components/SwapButton.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace parlanote {

namespace {

// The label for an unset language, and the first row of the From and Input menus.
QString autoDetect() {
    return QCoreApplication::translate("parlanote::OverviewPage", "Auto-detect");
}

QString languageName(const std::optional<TargetLanguage>& language) {
    return language ? displayName(*language) : autoDetect();
}

// The four tones map to labels; any other value reaches Q_UNREACHABLE.
QString toneName(Tone tone) {
    switch (tone) {
    case Tone::preserve:
        return QCoreApplication::translate("parlanote::OverviewPage", "Original");
    case Tone::casual:
        return QCoreApplication::translate("parlanote::OverviewPage", "Casual");
    case Tone::neutral:
        return QCoreApplication::translate("parlanote::OverviewPage", "Neutral");
    case Tone::formal:
        return QCoreApplication::translate("parlanote::OverviewPage", "Formal");
    }
    Q_UNREACHABLE();
}

// The mode's own input language.
SettingsModel::Language inputLanguage(const SettingsModel& settings) {
    // Every mode except cleanup, translation included, reads the transcribe input language.
    // pickInput writes in the same way.
    return settings.outputMode() == OutputMode::cleanup ? settings.cleanupInputLanguage()
                                                        : settings.transcribeInputLanguage();
}

// A drop-down of options, the current one checked.
HubMenu* optionsMenu(QWidget* owner, const QStringList& labels, int current, const std::function<void(int)>& picked) {
    auto* menu = new HubMenu(owner);
    for (int i = 0; i < labels.size(); ++i)
        menu->addOption(labels[i], i == current, [picked, i] { picked(i); });
    return menu;
}

} // namespace

OverviewPage::OverviewPage(PanelContext& context, Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_callbacks(std::move(callbacks)) {
    PanelStyle::apply(this);
    setFixedWidth(360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 14);
    layout->setSpacing(12);
    layout->addWidget(buildModeSelector());
    layout->addWidget(buildPickers());
    layout->addWidget(buildCards());
    layout->addWidget(buildFooter());

    SettingsModel& settings = m_context.settings;
    // Each of these signals triggers a full refresh; no field is updated on its own.
    for (auto signal :
         {&SettingsModel::outputModeChanged, &SettingsModel::toneChanged, &SettingsModel::savedLanguagesChanged,
          &SettingsModel::transcribeInputLanguageChanged, &SettingsModel::cleanupInputLanguageChanged,
          &SettingsModel::translateInputLanguageChanged, &SettingsModel::translateOutputLanguageChanged,
          &SettingsModel::hotkeyKeyCodeChanged, &SettingsModel::hotkeyModifiersChanged})
        connect(&settings, signal, this, [this] { refresh(); });
    // Only entering translation mode reconciles the output language. This slot runs after the
    // refresh slot connected above, since Qt calls slots in connection order.
    connect(&settings, &SettingsModel::outputModeChanged, this, [this] {
        if (m_context.settings.outputMode() == OutputMode::translation)
            m_context.settings.reconcileTranslateOutput();
    });
    connect(&m_context.vocabulary, &VocabularyStore::entriesChanged, this, [this] { refresh(); });
    // updates may be null. Nothing is connected then, and refresh keeps the relaunch button
    // hidden.
    if (m_context.updates)
        connect(m_context.updates, &UpdateController::hasPendingUpdateChanged, this, [this] { refresh(); });
    refresh();
}

QWidget* OverviewPage::buildModeSelector() {
    m_modes = new SegmentedControl({tr("Raw"), tr("Clean-up"), tr("Translate")}, this);
    connect(m_modes, &SegmentedControl::chosen, this, [this](int index) {
        // The index-to-mode list must match the segment labels: 0 Raw, 1 Clean-up, 2 Translate.
        // refresh uses the same list to go back from mode to index.
        const QList<OutputMode> order{OutputMode::transcribe, OutputMode::cleanup, OutputMode::translation};
        m_context.settings.setOutputMode(order[index]);
    });
    return m_modes;
}

QAbstractButton* OverviewPage::modeButton(int index) const {
    return m_modes->button(index);
}
QAbstractButton* OverviewPage::inputPill() const {
    return m_input;
}
QAbstractButton* OverviewPage::fromPill() const {
    return m_from;
}
QAbstractButton* OverviewPage::toPill() const {
    return m_to;
}
QAbstractButton* OverviewPage::swapButton() const {
    return m_swap;
}
QAbstractButton* OverviewPage::tonePill() const {
    return m_tone;
}

QWidget* OverviewPage::buildPickers() {
    auto* pickers = new QWidget(this);
    auto* column = new QVBoxLayout(pickers);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_input = new FieldPill(tr("Input"), pickers);
    connect(m_input, &QAbstractButton::clicked, this, [this] { openDropdown(OpenDropdown::language); });
    column->addWidget(m_input);

    // The pair row holds From, swap and To, and refresh shows it only in translation mode. Both
    // pills have stretch 1, so they share the width equally.
    m_pair = new QWidget(pickers);
    auto* pairRow = new QHBoxLayout(m_pair);
    pairRow->setContentsMargins(0, 0, 0, 0);
    pairRow->setSpacing(6);
    m_from = new PairSidePill(tr("From"), m_pair);
    m_to = new PairSidePill(tr("To"), m_pair);
    m_swap = new SwapButton(m_pair);
    connect(m_from, &QAbstractButton::clicked, this, [this] { openDropdown(OpenDropdown::languageFrom); });
    connect(m_to, &QAbstractButton::clicked, this, [this] { openDropdown(OpenDropdown::languageTo); });
    connect(m_swap, &QAbstractButton::clicked, this, [this] { swap(); });
    pairRow->addWidget(m_from, 1);
    pairRow->addWidget(m_swap);
    pairRow->addWidget(m_to, 1);
    column->addWidget(m_pair);

    m_tone = new FieldPill(tr("Tone"), pickers);
    connect(m_tone, &QAbstractButton::clicked, this, [this] { openDropdown(OpenDropdown::tone); });
    column->addWidget(m_tone);
    return pickers;
}

QWidget* OverviewPage::buildCards() {
    auto* cards = new QWidget(this);
    auto* row = new QHBoxLayout(cards);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The card texts stay empty until refresh fills them in.
    m_languagesCard = PanelStyle::button({}, "card", cards);
    m_vocabularyCard = PanelStyle::button({}, "card", cards);
    connect(m_languagesCard, &QPushButton::clicked, this, [this] {
        // The callbacks are optional, so each tap checks that one is set before calling it.
        if (m_callbacks.onLanguagesCardTapped)
            m_callbacks.onLanguagesCardTapped();
    });
    connect(m_vocabularyCard, &QPushButton::clicked, this, [this] {
        if (m_callbacks.onVocabularyCardTapped)
            m_callbacks.onVocabularyCardTapped();
    });
    row->addWidget(m_languagesCard);
    row->addWidget(m_vocabularyCard);
    // The recent card exists only with a history. Otherwise m_recentCard stays null, and refresh
    // checks for that.
    if (m_context.history) {
        m_recentCard = PanelStyle::button({}, "card", cards);
        connect(m_recentCard, &QPushButton::clicked, this, [this] {
            if (m_callbacks.onRecentCardTapped)
                m_callbacks.onRecentCardTapped();
        });
        connect(m_context.history, &DictationHistory::changed, this, [this] { refresh(); });
        row->addWidget(m_recentCard);
    }
    return cards;
}

QWidget* OverviewPage::buildFooter() {
    auto* footer = new QWidget(this);
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(6);
    m_hint = PanelStyle::caption({}, footer);
    column->addWidget(m_hint);
    auto* row = new QHBoxLayout();
    row->addWidget(PanelStyle::caption(tr("Parlanote %1").arg(m_context.version), footer));
    row->addStretch();
    m_relaunch = PanelStyle::button(tr("Relaunch to update"), "secondary", footer);
    connect(m_relaunch, &QPushButton::clicked, this, [this] {
        if (m_context.updates)
            m_context.updates->installPendingUpdate();
    });
    row->addWidget(m_relaunch);
    auto* cog = new GhostButton(QStringLiteral("\u2699"), footer);
    cog->setAccessibleName(tr("Settings"));
    cog->setToolTip(tr("Settings"));
    connect(cog, &QPushButton::clicked, this, [this] {
        if (m_callbacks.onSettingsCogTapped)
            m_callbacks.onSettingsCogTapped();
    });
    row->addWidget(cog);
    column->addLayout(row);
    return footer;
}

void OverviewPage::refresh() {
    const SettingsModel& settings = m_context.settings;
    const OutputMode mode = settings.outputMode();
    const QList<OutputMode> order{OutputMode::transcribe, OutputMode::cleanup, OutputMode::translation};
    // The current mode's segment is selected and becomes the focus proxy, so focusing the page
    // puts the keyboard on that button.
    m_modes->setCurrentIndex(int(order.indexOf(mode)));
    setFocusProxy(m_modes->button(int(order.indexOf(mode)))); // the keyboard starts on the current mode
    m_input->setVisible(mode != OutputMode::translation);
    m_input->setValue(languageName(inputLanguage(settings)));
    m_pair->setVisible(mode == OutputMode::translation);
    const auto source = settings.translateInputLanguage();
    // With an unset source, the From pill shows Auto-detect with no code. Otherwise it shows the
    // language name with its raw value in capitals, so de shows as DE.
    m_from->setValue(languageName(source), source ? rawValue(*source).toUpper() : QString());
    m_to->setValue(displayName(settings.translateOutputLanguage()),
                   rawValue(settings.translateOutputLanguage()).toUpper());
    m_tone->setVisible(mode == OutputMode::cleanup);
    m_tone->setValue(toneName(settings.tone()));

    QStringList codes;
    for (const TargetLanguage language : settings.savedLanguages())
        codes << rawValue(language).toUpper();
    // The card lists the saved codes joined by a middle dot, for example EN · DE. With none saved,
    // it asks the user to add languages.
    m_languagesCard->setText(
        tr("Language\n%1").arg(codes.isEmpty() ? tr("Add languages \u2192") : codes.join(QStringLiteral(" \u00b7 "))));
    // %n picks the plural form of the text for the entry count.
    m_vocabularyCard->setText(tr("Vocabulary\n%n entries", nullptr, int(m_context.vocabulary.entries().size())));
    if (m_recentCard)
        m_recentCard->setText(m_context.history->lastFailure()
                                  ? tr("Recent\nRetry last")
                                  : tr("Recent\n%n dictations", nullptr, int(m_context.history->entries().size())));
    // A non-empty shortcut text from the desktop replaces the app's own formatted hotkey in the
    // hint.
    const QString desktopShortcut = m_context.desktopShortcut ? m_context.desktopShortcut() : QString();
    m_hint->setText(tr("Hold %1 to dictate")
                        .arg(desktopShortcut.isEmpty()
                                 ? HotkeyDisplayFormatter::combined(settings.activeHotkeyModifiers(),
                                                                    settings.activeHotkeyKeyCode())
                                 : desktopShortcut));
    m_relaunch->setVisible(m_context.updates && m_context.updates->hasPendingUpdate());
}

void OverviewPage::openDropdown(OpenDropdown which) {
    SettingsModel& settings = m_context.settings;
    // The saved list is read once, and the menu rows map onto it. In the Input and From menus, row
    // 0 is Auto-detect and row i is saved[i - 1].
    const QList<TargetLanguage> saved = settings.savedLanguages();
    QStringList names;
    for (const TargetLanguage language : saved)
        names << displayName(language);
    HubMenu* menu = nullptr;
    FieldPill* anchor = nullptr;
    switch (which) {
    case OpenDropdown::none:
        return;
    case OpenDropdown::language: {
        const auto current = inputLanguage(settings);
        // A current language that is not in the saved list gives an indexOf of -1, and adding 1
        // makes Auto-detect the checked row.
        menu = optionsMenu(this, QStringList{autoDetect()} + names, current ? int(saved.indexOf(*current)) + 1 : 0,
                           [this](int index) { pickInput(index == 0 ? std::nullopt : std::optional(index - 1)); });
        menu->addDivider();
        menu->addManageRow(tr("Manage languages"), [this] {
            if (m_callbacks.onLanguagesCardTapped)
                m_callbacks.onLanguagesCardTapped();
        });
        anchor = m_input;
        break;
    }
    case OpenDropdown::languageFrom: {
        const auto source = settings.translateInputLanguage();
        menu = optionsMenu(this, QStringList{autoDetect()} + names, source ? int(saved.indexOf(*source)) + 1 : 0,
                           [this, saved](int index) {
                               SettingsModel& s = m_context.settings;
                               const TranslationPair pair{s.translateInputLanguage(), s.translateOutputLanguage()};
                               // Auto-detect clears the source and keeps the target. Choosing a
                               // language goes through withSource, which returns both sides, so
                               // both are written.
                               const TranslationPair next = index == 0 ? TranslationPair{std::nullopt, pair.target}
                                                                       : pair.withSource(saved[index - 1], saved);
                               s.setTranslateOutputLanguage(next.target);
                               s.setTranslateInputLanguage(next.source);
                           });
        anchor = m_from;
        break;
    }
    case OpenDropdown::languageTo:
        // The To menu has no Auto-detect row, so each row index is an index into saved directly.
        menu =
            optionsMenu(this, names, int(saved.indexOf(settings.translateOutputLanguage())), [this, saved](int index) {
                SettingsModel& s = m_context.settings;
                const TranslationPair next =
                    TranslationPair{s.translateInputLanguage(), s.translateOutputLanguage()}.withTarget(saved[index]);
                s.setTranslateInputLanguage(next.source);
                s.setTranslateOutputLanguage(next.target);
            });
        anchor = m_to;
        break;
    case OpenDropdown::tone: {
        const QList<Tone> tones{Tone::preserve, Tone::casual, Tone::neutral, Tone::formal};
        QStringList labels;
        for (const Tone tone : tones)
            labels << toneName(tone);
        // The tones list fixes the order of both the labels and the index that is written back.
        menu = optionsMenu(this, labels, int(tones.indexOf(settings.tone())),
                           [this, tones](int index) { m_context.settings.setTone(tones[index]); });
        anchor = m_tone;
        break;
    }
    }
    // The menu is at least as wide as its pill. The pill shows as open until the menu hides, and
    // the menu pops up 4 pixels below the pill's bottom-left corner.
    menu->setMinimumWidth(anchor->width());
    anchor->setOpen(true);
    connect(menu, &QMenu::aboutToHide, anchor, [anchor] { anchor->setOpen(false); });
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)));
}

void OverviewPage::pickInput(std::optional<int> languageIndex) {
    SettingsModel& settings = m_context.settings;
    const SettingsModel::Language language =
        languageIndex ? std::optional(settings.savedLanguages().value(*languageIndex)) : std::nullopt;
    if (settings.outputMode() == OutputMode::cleanup)
        settings.setCleanupInputLanguage(language);
    else
        settings.setTranscribeInputLanguage(language);
}

void OverviewPage::swap() {
    SettingsModel& settings = m_context.settings;
    // swapped gets the saved list along with both sides, and its result replaces both settings.
    const TranslationPair next =
        TranslationPair{settings.translateInputLanguage(), settings.translateOutputLanguage()}.swapped(
            settings.savedLanguages());
    settings.setTranslateInputLanguage(next.source);
    settings.setTranslateOutputLanguage(next.target);
}

void OverviewPage::mousePressEvent(QMouseEvent* event) {
    // A press that reaches the page itself is reported as an empty-area tap before the base
    // handler runs.
    if (m_callbacks.onEmptyAreaTapped)
        m_callbacks.onEmptyAreaTapped();
    QWidget::mousePressEvent(event);
}

} // namespace parlanote
