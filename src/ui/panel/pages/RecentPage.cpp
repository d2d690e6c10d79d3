/*
 * Shows the dictation history as a fixed-width page and rebuilds its rows whenever the history
 * emits changed. The constructor builds the parts that stay: the title, the keep-history checkbox
 * bound to the settings, the clear button and an inner layout, m_list, that holds only the rows.
 * refresh empties m_list and fills it with one widget per entry from row(), or with a single
 * caption when there are none. Each row picks its label, its text and its buttons from the entry's
 * outcome and from whether the history allows a retry; every button acts through the context: the
 * clipboard, the retryDictation callback or history removal.
 */
#include "ui/panel/pages/RecentPage.h"

#include "core/history/DictationHistory.h"
#include "core/settings/SettingsModel.h"
#include "ui/panel/PanelStyle.h"
#include "ui/panel/components/GhostButton.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace parlanote {

namespace {

// retryable is the history's verdict for this entry. When it is false but the entry reports itself
// retryable, the label says the recording belongs to another account. When neither holds, it says
// nothing was kept.
QString outcomeText(const DictationEntry& entry, bool retryable) {
    switch (entry.outcome) {
    case DictationEntry::Outcome::inserted:
        return QCoreApplication::translate("parlanote::RecentPage", "inserted");
    case DictationEntry::Outcome::clipboard:
        return QCoreApplication::translate("parlanote::RecentPage", "on the clipboard");
    case DictationEntry::Outcome::failed:
        if (retryable)
            return QCoreApplication::translate("parlanote::RecentPage", "failed");
        if (entry.isRetryable())
            return QCoreApplication::translate("parlanote::RecentPage", "failed \u00b7 another account's");
        return QCoreApplication::translate("parlanote::RecentPage", "failed \u00b7 nothing kept");
    }
    // Reached only if outcome holds a value outside the three handled cases.
    Q_UNREACHABLE();
}

} // namespace

RecentPage::RecentPage(PanelContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_list(new QVBoxLayout()) {
    PanelStyle::apply(this);
    setFixedWidth(360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(PanelStyle::title(tr("Recent"), this));
    layout->addWidget(PanelStyle::caption(
        tr("Your last dictations. A failed one keeps its recording for a day, so you can retry it."), this));
    m_list->setSpacing(8);
    layout->addLayout(m_list);

    auto* keep = new QCheckBox(tr("Keep history"), this);
    keep->setChecked(m_context.settings.keepHistory());
    // The checkbox writes straight into the settings. Its state is read once here, and nothing in
    // this page sets it again.
    connect(keep, &QCheckBox::toggled, &m_context.settings, &SettingsModel::setKeepHistory);
    layout->addWidget(keep);
    layout->addWidget(PanelStyle::caption(tr("Saves these texts on this computer. Off: they are forgotten "
                                             "when Parlanote quits."),
                                          this));
    auto* clear = new GhostButton(tr("Clear history"), this);
    // The list is not rebuilt here; rows change only through the changed connection made below.
    connect(clear, &QPushButton::clicked, this, [this] { m_context.history->clear(); });
    layout->addWidget(clear, 0, Qt::AlignLeft);
    layout->addStretch();
    connect(m_context.history, &DictationHistory::changed, this, [this] { refresh(); });
    refresh();
}

void RecentPage::refresh() {
    // Taking item 0 until the layout returns null empties it. Hiding first removes the widget from
    // view at once, even though its deletion waits for the event loop.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater(); // a row's own button may be what is being pressed
        }
        // This deletes only the layout item wrapper; the widget goes through deleteLater above.
        delete item;
    }
    const QList<DictationEntry>& entries = m_context.history->entries();
    // With no entries the caption is the only child, and the loop below adds nothing.
    if (entries.isEmpty())
        m_list->addWidget(PanelStyle::caption(tr("Nothing yet."), this));
    for (const DictationEntry& entry : entries)
        m_list->addWidget(row(entry));
}

QWidget* RecentPage::row(const DictationEntry& entry) {
    auto* row = new QWidget(this);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const bool retryable = m_context.history->canRetry(entry);
    // Only the clock time is shown, in local time and the locale's short format. For example, an
    // entry stamped 14:05 UTC on a UTC+2 machine shows 16:05.
    const QString when = QLocale().toString(entry.time.toLocalTime().time(), QLocale::ShortFormat);
    column->addWidget(PanelStyle::caption(when + QStringLiteral(" \u00b7 ") + outcomeText(entry, retryable), row));
    // A failed entry shows its transcript, if it has one; any other entry shows its text. An empty
    // string adds no label.
    const QString shown =
        entry.outcome == DictationEntry::Outcome::failed ? entry.transcript.value_or(QString()) : entry.text;
    if (!shown.isEmpty()) {
        auto* text = new QLabel(shown, row);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(text);
    }
    auto* actions = new QHBoxLayout();
    actions->setSpacing(6);
    const QString id = entry.id;
    // Another account's failure is never sent from this one: its text, where there is one, can be copied.
    const QString copied = entry.outcome != DictationEntry::Outcome::failed ? entry.text
                           : retryable                                      ? QString()
                                                                            : entry.transcript.value_or(QString());
    if (!copied.isEmpty()) {
        QPushButton* copy = PanelStyle::button(tr("Copy"), "secondary", row);
        // copied is captured by value and row is the connection context, so the handler lives
        // exactly as long as its row.
        connect(copy, &QPushButton::clicked, row, [copied] { QGuiApplication::clipboard()->setText(copied); });
        actions->addWidget(copy);
    }
    if (entry.outcome == DictationEntry::Outcome::failed) {
        if (retryable) {
            QPushButton* retry = PanelStyle::button(tr("Retry"), "secondary", row);
            // The id is copied because the entry reference does not outlive refresh.
            // retryDictation may be unset, in which case Retry does nothing.
            connect(retry, &QPushButton::clicked, this, [this, id] {
                if (m_context.retryDictation)
                    m_context.retryDictation(id);
            });
            actions->addWidget(retry);
        }
        auto* remove = new GhostButton(tr("Delete"), row);
        // Delete appears only on failed entries and removes by id through the history.
        connect(remove, &QPushButton::clicked, this, [this, id] { m_context.history->remove(id); });
        actions->addWidget(remove);
    }
    actions->addStretch();
    column->addLayout(actions);
    return row;
}

} // namespace parlanote
