/*
 * Builds the languages and vocabulary detail pages. Each page keeps a reference to the
 * PanelContext and lays itself out through pageLayout. Each rebuilds its content in refresh
 * whenever the matching settings or store signal fires. User actions only write to the model and
 * let that signal redraw the page. LanguagesPage filters both the saved languages and all
 * languages by the search text. VocabularyPage validates the draft before it starts a detached
 * add.
 */
#include "ui/panel/pages/DetailPages.h"

#include "core/settings/LanguageFilter.h"
#include "core/settings/SettingsModel.h"
#include "core/support/Detached.h"
#include "core/vocabulary/VocabularyInputValidator.h"
#include "core/vocabulary/VocabularyStore.h"
#include "ui/panel/PanelStyle.h"
#include "ui/panel/components/AddLanguageRow.h"
#include "ui/panel/components/TagCloud.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace parlanote {

namespace {

// The store adds the word at once and expands it in the background.
QCoro::Task<void> addEntry(VocabularyStore& store, QString word) {
    // A coroutine of its own holds the moved word in its frame for as long as the add is awaited,
    // which gives startDetached one task to own.
    co_await store.add(std::move(word));
}

void clear(QWidget* container) {
    // Only direct children are removed. They are deleted later, so an add row whose click set off
    // the refresh is not destroyed inside its own clicked signal.
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->deleteLater();
}

QVBoxLayout* pageLayout(QWidget* page, const QString& title) {
    PanelStyle::apply(page);
    // 360 pixels, the same fixed width the overview and notice pages use.
    page->setFixedWidth(360);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(PanelStyle::title(title, page));
    return layout;
}

} // namespace

LanguagesPage::LanguagesPage(PanelContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_search(new QLineEdit(this))
    , m_yours(new TagCloud(this))
    , m_none(PanelStyle::caption(tr("No languages added yet."), this))
    , m_count(PanelStyle::caption({}, this))
    , m_all(new QWidget(this)) {
    QVBoxLayout* layout = pageLayout(this, tr("Languages"));
    layout->addWidget(PanelStyle::caption(tr("Add the languages you speak. They'll show up under Raw, "
                                             "Cleanup, and Translate so you can pick instantly."),
                                          this));
    m_search->setPlaceholderText(tr("Search languages\u2026"));
    layout->addWidget(m_search);
    auto* yoursHeader = new QHBoxLayout();
    yoursHeader->addWidget(PanelStyle::caption(tr("Your languages"), this));
    yoursHeader->addStretch();
    yoursHeader->addWidget(m_count);
    layout->addLayout(yoursHeader);
    layout->addWidget(m_yours);
    layout->addWidget(m_none);
    layout->addWidget(PanelStyle::caption(tr("All languages"), this));
    new QVBoxLayout(m_all);
    m_all->layout()->setContentsMargins(0, 0, 0, 0);
    m_all->layout()->setSpacing(2);
    layout->addWidget(m_all);
    // Typing and changes to the saved list both redraw the page. The add rows never refresh
    // directly; they rely on savedLanguagesChanged.
    connect(m_search, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(&m_context.settings, &SettingsModel::savedLanguagesChanged, this, [this] { refresh(); });
    refresh();
}

void LanguagesPage::refresh() {
    clear(m_all);
    const QList<TargetLanguage> saved = m_context.settings.savedLanguages();
    // The count is of matches, not of all saved languages: with three saved and a search that
    // matches one, it reads 1 and the cloud shows one chip.
    const QList<TargetLanguage> yours = LanguageFilter::matching(m_search->text(), saved);
    m_count->setText(QString::number(yours.size()));
    m_none->setVisible(yours.isEmpty());
    QStringList names;
    for (const TargetLanguage language : yours)
        names << displayName(language);
    // yours is captured by value, so a chip's index still maps to the language that chip showed.
    m_yours->setItems(names, [this, yours](int index) { remove(yours[index]); });
    for (const TargetLanguage language : LanguageFilter::matching(m_search->text(), allLanguages())) {
        // Saved languages are left out of the addable list, so each language appears in only one
        // of the two sections.
        if (saved.contains(language))
            continue;
        auto* row = new AddLanguageRow(displayName(language), m_all);
        connect(row, &QAbstractButton::clicked, this, [this, language] {
            // The saved list is read again at click time, not when the row was built, and the
            // language is appended to it.
            m_context.settings.setSavedLanguages(m_context.settings.savedLanguages() << language);
        });
        m_all->layout()->addWidget(row);
    }
}

// A removed language is no longer anybody's input language.
void LanguagesPage::remove(TargetLanguage language) {
    SettingsModel& settings = m_context.settings;
    QList<TargetLanguage> saved = settings.savedLanguages();
    saved.removeAll(language);
    settings.setSavedLanguages(saved);
    // Any mode whose input language was the removed one falls back to auto-detect (nullopt).
    // reconcileTranslateOutput then runs against the shortened saved list.
    if (settings.transcribeInputLanguage() == language)
        settings.setTranscribeInputLanguage(std::nullopt);
    if (settings.cleanupInputLanguage() == language)
        settings.setCleanupInputLanguage(std::nullopt);
    if (settings.translateInputLanguage() == language)
        settings.setTranslateInputLanguage(std::nullopt);
    settings.reconcileTranslateOutput();
}

VocabularyPage::VocabularyPage(PanelContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_draft(new QLineEdit(this))
    , m_error(PanelStyle::caption({}, this))
    , m_count(PanelStyle::caption({}, this))
    , m_cloud(new TagCloud(this)) {
    QVBoxLayout* layout = pageLayout(this, tr("Vocabulary"));
    auto* subtitle = new QHBoxLayout();
    subtitle->addWidget(PanelStyle::caption(tr("Words Parlanote should always recognize"), this), 1);
    subtitle->addWidget(m_count);
    layout->addLayout(subtitle);
    m_draft->setPlaceholderText(tr("Add a word, name, or term\u2026"));
    layout->addWidget(m_draft);
    m_error->setStyleSheet(QStringLiteral("color: #ff9f43;"));
    m_error->hide();
    layout->addWidget(m_error);
    layout->addWidget(PanelStyle::caption(tr("All vocabulary"), this));
    layout->addWidget(m_cloud);
    layout->addStretch();
    // Only Return submits; nothing is validated while the user types.
    connect(m_draft, &QLineEdit::returnPressed, this, [this] { submit(); });
    connect(&m_context.vocabulary, &VocabularyStore::entriesChanged, this, [this] { refresh(); });
    refresh();
}

void VocabularyPage::submit() {
    // validate returns either the accepted word as a QString or a VocabularyError, checked against
    // the current entries.
    const auto checked = VocabularyInputValidator::validate(m_draft->text(), m_context.vocabulary.entries());
    if (const auto* error = std::get_if<VocabularyError>(&checked)) {
        const auto hint = VocabularyInputValidator::hint(*error);
        // An error without a hint hides the label instead of showing empty text.
        m_error->setText(hint.value_or(QString()));
        m_error->setVisible(hint.has_value());
        return;
    }
    // The add runs detached, and its failures are logged under the vocabulary category. The draft
    // clears at once, without waiting for the add.
    startDetached(addEntry(m_context.vocabulary, std::get<QString>(checked)), LogCategory::Vocabulary,
                  QStringLiteral("vocabulary_add"));
    m_draft->clear();
    m_error->hide();
}

void VocabularyPage::refresh() {
    QStringList words;
    for (const VocabularyEntry& entry : m_context.vocabulary.entries())
        words << entry.canonical;
    m_count->setText(QString::number(words.size()));
    // Each chip removes the word captured when the chips were built, then the store is persisted.
    m_cloud->setItems(words, [this, words](int index) {
        m_context.vocabulary.remove(words[index]);
        m_context.vocabulary.persist();
    });
}

} // namespace parlanote
