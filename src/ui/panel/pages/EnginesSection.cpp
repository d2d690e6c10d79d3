/*
 * A form for choosing, per role, the built-in engine or a server. The constructor builds two rows
 * through addRow, then starts a detached load. load, runTest and runSave are coroutines started
 * detached. Each reads the form through choices or writes results back through show and setStatus,
 * awaiting EngineSettingsService in between. After each await, they touch the widget only if a
 * QPointer shows it still exists. Every change that can alter the height emits resized, so the
 * host page can adjust.
 */
#include "ui/panel/pages/EnginesSection.h"

#include "core/support/Detached.h"
#include "ui/panel/PanelStyle.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace parlanote {

namespace {

QString checkLine(const QString& engine, const EngineCheck& check) {
    // said holds the reason when the server gave no answer and the offered models when it did. An
    // empty offer reads "no models".
    if (!check.reached)
        return QCoreApplication::translate("parlanote::EnginesSection", "%1: no answer (%2).").arg(engine, check.said);
    return QCoreApplication::translate("parlanote::EnginesSection", "%1: answered, offers %2.")
        .arg(engine,
             check.said.isEmpty() ? QCoreApplication::translate("parlanote::EnginesSection", "no models") : check.said);
}

} // namespace

EnginesSection::EnginesSection(EngineSettingsService& engines, QWidget* parent)
    : QWidget(parent)
    , m_engines(engines) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(PanelStyle::caption(tr("Engines"), this));
    addRow(m_recognizer, tr("Speech to text"), tr("Built in"), QStringLiteral("whisper-1"));
    addRow(m_processor, tr("Clean-up and translation"), tr("Built in"), QStringLiteral("llama3.2"));
    auto* buttons = new QHBoxLayout();
    m_test = PanelStyle::button(tr("Test"), "secondary", this);
    m_save = PanelStyle::button(tr("Save"), "secondary", this);
    connect(m_test, &QPushButton::clicked, this, &EnginesSection::test);
    connect(m_save, &QPushButton::clicked, this, &EnginesSection::save);
    buttons->addWidget(m_test);
    buttons->addWidget(m_save);
    buttons->addStretch();
    layout->addLayout(buttons);
    m_status = PanelStyle::caption(QString(), this);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    layout->addWidget(
        PanelStyle::caption(tr("Built in: the local cloud on this computer does the work, offline. A server gets your "
                               "recordings or text instead; when it does not answer, the built-in engine does."),
                            this));
    // "Loading…" stays until the load ends with an empty status or the unreachable text.
    setStatus(tr("Loading\u2026"));
    startDetached(load(), LogCategory::App, QStringLiteral("engines_load"));
}

void EnginesSection::addRow(Row& row, const QString& caption, const QString& builtInLabel, const QString& modelHint) {
    // The static_cast relies on the constructor having installed a QVBoxLayout before the rows are
    // added.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(new QLabel(caption, this));
    auto* choice = new QHBoxLayout();
    // A QButtonGroup is exclusive by default, so built-in and server act as a two-way switch.
    auto* group = new QButtonGroup(this);
    row.builtIn = PanelStyle::button(builtInLabel, "segment", this);
    row.server = PanelStyle::button(tr("OpenAI-compatible server"), "segment", this);
    for (QPushButton* button : {row.builtIn, row.server}) {
        button->setCheckable(true);
        group->addButton(button);
        choice->addWidget(button);
    }
    row.builtIn->setChecked(true);
    layout->addLayout(choice);
    row.fields = new QWidget(this);
    auto* fields = new QVBoxLayout(row.fields);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(6);
    row.url = new QLineEdit(row.fields);
    row.url->setPlaceholderText(tr("Address, e.g. http://127.0.0.1:8080"));
    fields->addWidget(row.url);
    auto* modelAndKey = new QHBoxLayout();
    row.model = new QLineEdit(row.fields);
    row.model->setPlaceholderText(tr("Model (%1)").arg(modelHint));
    row.key = new QLineEdit(row.fields);
    row.key->setEchoMode(QLineEdit::Password);
    modelAndKey->addWidget(row.model);
    modelAndKey->addWidget(row.key);
    fields->addLayout(modelAndKey);
    layout->addWidget(row.fields);
    // The fields start hidden because built-in starts checked. Applying a default-constructed
    // choice then sets keySet and the key placeholder.
    row.fields->hide();
    show(row, {});
    // Switching to the server shows its fields and switching back hides them. Both ways emit
    // resized because the height changed.
    connect(row.server, &QPushButton::toggled, this, [this, fields = row.fields](bool server) {
        fields->setVisible(server);
        emit resized();
    });
}

EngineChoice EnginesSection::choiceOf(const Row& row) {
    EngineChoice choice;
    choice.server = row.server->isChecked();
    choice.url = row.url->text().trimmed();
    choice.model = row.model->text().trimmed();
    choice.keySet = row.keySet;
    // An empty key field leaves newKey unset, and keySet still reports whether a key is already
    // saved.
    if (!row.key->text().isEmpty())
        choice.newKey = row.key->text();
    return choice;
}

EngineChoices EnginesSection::choices() const {
    return {choiceOf(m_recognizer), choiceOf(m_processor)};
}

QString EnginesSection::status() const {
    return m_status->text();
}

void EnginesSection::show(const EngineChoices& choices) {
    show(m_recognizer, choices.recognizer);
    show(m_processor, choices.processor);
    emit resized();
}

void EnginesSection::show(Row& row, const EngineChoice& choice) {
    (choice.server ? row.server : row.builtIn)->setChecked(true);
    row.fields->setVisible(choice.server);
    row.url->setText(choice.url);
    row.model->setText(choice.model);
    // A saved key is never written back into the field. Only the placeholder tells whether one
    // exists.
    row.key->clear();
    row.keySet = choice.keySet;
    row.key->setPlaceholderText(choice.keySet ? tr("Key saved") : tr("Key, if it needs one"));
}

void EnginesSection::setStatus(const QString& text) {
    m_status->setText(text);
    // Empty text hides the label so it takes no height.
    m_status->setVisible(!text.isEmpty());
    emit resized();
}

QCoro::Task<void> EnginesSection::load() {
    // The section can be destroyed while the load is pending. self is then null and no member is
    // touched.
    QPointer<EnginesSection> self(this);
    try {
        const EngineChoices loaded = co_await m_engines.load();
        if (self) {
            show(loaded);
            setStatus(QString());
        }
    } catch (const std::exception&) {
        if (self)
            setStatus(unreachableText());
    }
}

void EnginesSection::test() {
    startDetached(runTest(), LogCategory::App, QStringLiteral("engines_test"));
}

void EnginesSection::save() {
    startDetached(runSave(), LogCategory::App, QStringLiteral("engines_save"));
}

QCoro::Task<void> EnginesSection::runTest() {
    QPointer<EnginesSection> self(this);
    // The form is read once before any await, so edits made during the test do not change what is
    // tested.
    const EngineChoices asked = choices();
    // When neither role uses a server, nothing is sent; this status is set before any await.
    if (!asked.recognizer.server && !asked.processor.server) {
        setStatus(tr("Both engines are built in: there is no server to test."));
        co_return;
    }
    setStatus(tr("Testing\u2026"));
    QStringList lines;
    try {
        if (asked.recognizer.server) {
            // The copy lives in the coroutine frame for the whole suspended call.
            const EngineChoice choice = asked.recognizer;
            const EngineCheck check = co_await m_engines.test(EngineSettingsService::Role::recognizer, choice);
            lines << checkLine(tr("Speech to text"), check);
        }
        if (asked.processor.server) {
            const EngineChoice choice = asked.processor;
            const EngineCheck check = co_await m_engines.test(EngineSettingsService::Role::processor, choice);
            lines << checkLine(tr("Clean-up and translation"), check);
        }
    } catch (const std::exception&) {
        // Any exception replaces all gathered lines, including a result already received for the
        // first engine.
        lines = QStringList{unreachableText()};
    }
    if (self)
        setStatus(lines.join(u'\n'));
}

QCoro::Task<void> EnginesSection::runSave() {
    QPointer<EnginesSection> self(this);
    const EngineChoices asked = choices();
    setStatus(tr("Saving\u2026"));
    try {
        // After saving, the form shows what the service returned rather than what was typed. A
        // typed key is cleared, and the placeholder follows the returned keySet.
        const EngineChoices saved = co_await m_engines.save(asked);
        if (self) {
            show(saved);
            setStatus(savedText());
        }
    } catch (const std::exception&) {
        if (self)
            setStatus(tr("Couldn't save: check each server's address (http:// or https://)."));
    }
}

} // namespace parlanote
