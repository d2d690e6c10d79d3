// The companion panel's pages offscreen: what their controls change in the settings and the vocabulary,
// the deletion's failure, the wrapping layout, and text fields that survive a paste with no clipboard.
#include "core/account/AccountStore.h"
#include "core/history/DictationHistory.h"
#include "core/settings/SettingsModel.h"
#include "core/support/NotificationCenter.h"
#include "core/updates/UpdateController.h"
#include "core/updates/Updater.h"
#include "core/vocabulary/VocabularyStore.h"
#include "support/FakeAudioInput.h"
#include "support/InMemoryBundleInfo.h"
#include "support/InMemoryUserDefaults.h"
#include "support/ManualClock.h"
#include "support/TaskRunner.h"
#include "ui/panel/FlowLayout.h"
#include "ui/panel/MicrophoneList.h"
#include "ui/panel/components/FieldPill.h"
#include "ui/panel/components/SecondaryButton.h"
#include "ui/panel/pages/DetailPages.h"
#include "ui/panel/pages/OverviewPage.h"
#include "ui/panel/pages/RecentPage.h"
#include "ui/panel/pages/SettingsPage.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace parlanote;
using namespace parlanote::test;
using L = TargetLanguage;

namespace {

// co_return makes this a coroutine, so the exception is held by the returned task and comes out
// where the task is awaited, not at the call.
QCoro::Task<void> refused() {
    throw std::runtime_error("the server said no");
    co_return;
}

// Settings, vocabulary, account and notifications kept in memory for the pages. The context holds
// references to members declared above it, so it comes last.
struct Pages {
    InMemoryUserDefaults defaults;
    InMemoryBundleInfo bundle;
    SettingsModel settings{defaults, bundle};
    VocabularyStore vocabulary{defaults};
    AccountStore account;
    NotificationCenter notifications;
    PanelContext context{settings, vocabulary, account, notifications, nullptr, QStringLiteral("1.2.3")};

    // Three saved languages, so that Spanish is there to remove and English is there to fall back
    // to.
    Pages() { settings.setSavedLanguages({L::en, L::es, L::de}); }
};

// Returns the first button, in findChildren order, whose accessible name or text matches, or
// nullptr. Some tests click the result without checking it.
QAbstractButton* buttonNamed(QWidget* page, const QString& accessibleName) {
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
        if (button->accessibleName() == accessibleName || button->text() == accessibleName)
            return button;
    return nullptr;
}

// Every label's text on a page, for finding a line on it.
QStringList labelTexts(const QWidget& page) {
    QStringList texts;
    for (const QLabel* label : page.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

} // namespace

class PanelPagesTest : public QObject {
    Q_OBJECT

private slots:
    // Spanish is set as both the cleanup input and the translation output before it is removed.
    void removingALanguageResetsTheInputsThatUsedIt() {
        Pages p;
        p.settings.setCleanupInputLanguage(L::es);
        p.settings.setTranslateOutputLanguage(L::es);
        LanguagesPage page(p.context);
        QAbstractButton* remove = buttonNamed(&page, "Remove Spanish");
        QVERIFY(remove);
        remove->click();
        QCOMPARE(p.settings.savedLanguages(), (QList{L::en, L::de}));
        // The cleanup input goes back to automatic detection, shown as nullopt, while the
        // translation output falls back to English.
        QCOMPARE(p.settings.cleanupInputLanguage(), std::nullopt); // "Auto-detect"
        QCOMPARE(p.settings.translateOutputLanguage(), L::en);
    }

    void addingALanguageSavesIt() {
        Pages p;
        LanguagesPage page(p.context);
        // The search text narrows the list until an Add French button exists.
        page.search()->setText("fren");
        QAbstractButton* french = buttonNamed(&page, QStringLiteral("Add French"));
        QVERIFY(french);
        french->click();
        QCOMPARE(p.settings.savedLanguages().last(), L::fr);
    }

    void duplicateVocabularyIsRefusedInline() {
        Pages p;
        VocabularyPage page(p.context);
        page.draft()->setText("Parlanote");
        page.submit();
        // Adding may finish later than submit(), so the test waits for the entry.
        QTRY_COMPARE(p.vocabulary.entries().size(), 1);
        QVERIFY(page.inlineError()->isHidden());
        // The same word with surrounding spaces still counts as a duplicate. It is refused with an
        // inline error and adds no entry.
        page.draft()->setText("  Parlanote ");
        page.submit();
        QCOMPARE(page.inlineError()->text(), QStringLiteral("Already in your vocabulary"));
        QVERIFY(!page.inlineError()->isHidden());
        QCOMPARE(p.vocabulary.entries().size(), 1);
    }

    void failedDeletionKeepsTheConfirmationOpen() {
        Pages p;
        // The deletion hook returns a task that fails.
        p.context.deleteAccount = [] { return refused(); };
        SettingsPage page(p.context);
        page.selectTab(SettingsPage::Tab::account);
        page.requestDelete();
        QVERIFY(page.isConfirmingDelete());
        page.confirmDelete();
        // Waits for the failed coroutine to finish before checking the page's recovery.
        QTRY_VERIFY(!page.isDeleting());
        QVERIFY(page.deleteButton()->isEnabled()); // usable again
        QCOMPARE(page.deleteError(), SettingsPage::deleteFailedText());
        // After the failure the confirmation stays open with the error text and a usable button,
        // until keepAccount closes it.
        QVERIFY(page.isConfirmingDelete());
        QCOMPARE(page.deleteButton()->text(), QStringLiteral("Delete account"));
        page.keepAccount();
        QVERIFY(!page.isConfirmingDelete());
    }

    // The card is as tall as the selected tab, not as the tallest one.
    void settingsCardTakesTheSelectedTabsHeight() {
        Pages p;
        SettingsPage page(p.context);
        // The dictation tab is the default and taller than the account tab, so the account card
        // must shrink.
        const int dictation = page.cardHeightTarget();
        page.selectTab(SettingsPage::Tab::account);
        const int account = page.cardHeightTarget();
        QVERIFY(account < dictation);
        QCOMPARE(page.card()->sizeHint().height(), account);
        // Opening the delete confirmation raises the account tab's target height.
        page.requestDelete(); // the confirmation grows the card
        QVERIFY(page.cardHeightTarget() > account);
    }

    // The About section says what becomes of updates, never a state that cannot change.
    void updatesLineSaysWhoUpdates_data() {
        QTest::addColumn<QString>("packaged");
        QTest::addColumn<QString>("line");
        // The label text for each case is matched whole, the two spaces included.
        QTest::newRow("built here, no feed") << "NO"
                                             << "Updates  Off";
        QTest::newRow("from a package") << "YES"
                                        << "Updates: through your package manager";
    }

    void updatesLineSaysWhoUpdates() {
        QFETCH(QString, packaged);
        QFETCH(QString, line);
        Pages p;
        InMemoryBundleInfo bundle{{{BundleInfo::updatesByPackageManager, packaged}}};
        // The factory returns an empty updater pointer.
        UpdateController updates(bundle, [] { return std::unique_ptr<Updater>(); });
        p.context.updates = &updates;
        SettingsPage page(p.context);
        page.selectTab(SettingsPage::Tab::general);
        const QStringList texts = labelTexts(page);
        QVERIFY2(texts.contains(line), qPrintable(texts.join(" | ")));
    }

    // Each application dictations went to has its paste keys on the pasting tab: the table's choice until
    // the user picks one, which is kept for that application only, across restarts.
    void pasteKeysAreChosenPerApplication() {
        Pages p;
        p.context.recentPasteTargets = [] {
            // xterm and mousepad as recent paste targets, each with its own details in the other
            // fields.
            return QList<PasteTarget>{{{"xterm"}, 0, {}}, {{"mousepad"}, 0, QStringLiteral("text")}};
        };
        SettingsPage page(p.context);
        page.selectTab(SettingsPage::Tab::pasting);
        // Until the user picks, each pill shows the automatic choice for that application:
        // Shift+Insert for xterm and Ctrl+V for mousepad.
        QCOMPARE(page.pasteKeysPill("xterm")->value(), QStringLiteral("Automatic (Shift+Insert)"));
        QCOMPARE(page.pasteKeysPill("mousepad")->value(), QStringLiteral("Automatic (Ctrl+V)"));

        page.openPasteKeys("mousepad");
        auto* menu = page.findChild<QMenu*>();
        QVERIFY(menu);
        QStringList options;
        for (QAction* action : menu->actions())
            options << action->text();
        QCOMPARE(options,
                 (QStringList{"Automatic (Ctrl+V)", "Ctrl+V", "Ctrl+Shift+V", "Shift+Insert", "Type the text"}));
        // Index 2 of the five options is Ctrl+Shift+V. The pill may update later, hence the
        // waiting compare, and xterm's pill stays as it was.
        menu->actions().at(2)->trigger();
        QTRY_COMPARE(page.pasteKeysPill("mousepad")->value(), QStringLiteral("Ctrl+Shift+V"));
        QCOMPARE(page.pasteKeysPill("xterm")->value(), QStringLiteral("Automatic (Shift+Insert)"));

        // A new model over the same defaults stands for a restart: only mousepad has a stored
        // choice.
        SettingsModel restarted(p.defaults, p.bundle);
        QCOMPARE(restarted.pasteKeysFor("mousepad"), std::optional(PasteKeys::ctrlShiftV));
        QCOMPARE(restarted.pasteKeysFor("xterm"), std::nullopt);
        // An application chosen for stays listed when no recent dictation went there.
        p.context.recentPasteTargets = [] { return QList<PasteTarget>(); };
        // With no recent targets, mousepad is listed because of its stored choice, while xterm,
        // which had none, disappears.
        SettingsPage later(p.context);
        QVERIFY(later.pasteKeysPill("mousepad"));
        QVERIFY(!later.pasteKeysPill("xterm"));
    }

    // Where the desktop chose the shortcut (a Wayland portal), the overview names that one.
    void overviewHintNamesTheShortcutInUse_data() {
        QTest::addColumn<QString>("desktopShortcut");
        QTest::addColumn<QString>("hint");
        // An empty desktop shortcut leaves the stored shortcut in the hint.
        QTest::newRow("stored") << ""
                                << "Hold Alt+Space to dictate";
        QTest::newRow("set by the desktop") << "Meta+D"
                                            << "Hold Meta+D to dictate";
    }

    void overviewHintNamesTheShortcutInUse() {
        QFETCH(QString, desktopShortcut);
        QFETCH(QString, hint);
        Pages p;
        p.context.desktopShortcut = [desktopShortcut] { return desktopShortcut; };
        OverviewPage page(p.context, {});
        const QStringList texts = labelTexts(page);
        QVERIFY2(texts.contains(hint), qPrintable(texts.join(" | ")));
    }

    void removingAVocabularyChipRemovesThatWord() {
        Pages p;
        VocabularyPage page(p.context);
        // Adds three words one by one.
        for (const char* word : {"Parlanote", "Kubernetes", "Ada"}) {
            page.draft()->setText(word);
            page.submit();
        }
        QTRY_COMPARE(p.vocabulary.entries().size(), 3);
        QAbstractButton* remove = buttonNamed(&page, "Remove Kubernetes");
        QVERIFY(remove);
        remove->click();
        // Flushes deferred deletes, so the removed chip's button is gone before the page is
        // searched.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(p.vocabulary.entries().size(), 2);
        QVERIFY(!buttonNamed(&page, "Remove Kubernetes"));
        QVERIFY(buttonNamed(&page, "Remove Ada") && buttonNamed(&page, "Remove Parlanote"));
    }

    // Landed texts can be copied again; failures can be retried or deleted; keeping the history is a choice.
    void recentPageActsOnEachEntry() {
        Pages p;
        ManualClock clock;
        QTemporaryDir folder;
        DictationHistory history(folder.path(), folder.filePath("history.json"), clock,
                                 [&] { return p.settings.keepHistory(); });
        p.context.history = &history;
        QStringList retried;
        p.context.retryDictation = [&](const QString& id) {
            retried << id;
            return true;
        };
        // One landed entry and one failed entry, so both the Copy and the Retry actions appear.
        history.landed("the landed text", DictationJournal::Landing::inserted, std::nullopt);
        history.failed({}, QStringLiteral("a transcript"), "process", std::nullopt);
        RecentPage page(p.context);
        buttonNamed(&page, "Retry")->click();
        // Retry passes the id of the newest entry, which is first in the list.
        QCOMPARE(retried, QStringList{history.entries().first().id});
        buttonNamed(&page, "Copy")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the landed text"));
        // Deleting the failed entry leaves one entry and takes its Retry button away.
        buttonNamed(&page, "Delete")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(history.entries().size(), 1);
        QVERIFY(!buttonNamed(&page, "Retry"));

        // History is not being kept yet, so no file is on disk.
        QVERIFY(!QFile::exists(folder.filePath("history.json")));
        buttonNamed(&page, "Keep history")->click();
        QVERIFY(p.settings.keepHistory());
        // The page only changes the setting, and the history is told afterwards so that it writes
        // its file.
        history.keepHistoryChanged();
        QVERIFY(QFile::exists(folder.filePath("history.json")));
        // Clearing empties the entries and removes the file as well.
        buttonNamed(&page, "Clear history")->click();
        QVERIFY(history.entries().isEmpty());
        QVERIFY(!QFile::exists(folder.filePath("history.json")));
    }

    // The devices as the sound server has them, the choice stored by name, a gone device said to be gone.
    void microphoneChoiceIsStoredByName() {
        Pages p;
        FakeAudioInput input;
        // Each source as a pair of name and description; the menu lists the descriptions.
        input.sourceList = {{"alsa_input.usb", "USB Headset"}, {"alsa_input.pci", "Built-in Audio"}};
        MicrophoneList microphones(input);
        p.context.microphones = &microphones;
        SettingsPage page(p.context);
        // The page is shown so its menu opens as the active popup.
        page.show();
        QCOMPARE(page.microphonePill()->value(), SettingsPage::systemDefault());
        page.openMicrophones();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList options;
        for (QAction* action : menu->actions())
            options << action->text();
        QCOMPARE(options, (QStringList{"System default", "USB Headset", "Built-in Audio"}));
        QVERIFY(menu->actions().first()->isChecked());
        // Picking the third option stores the source's name, not its description, and the pill
        // shows the description.
        menu->actions().at(2)->trigger();
        menu->close();
        QCOMPARE(p.settings.microphoneSource(), QStringLiteral("alsa_input.pci"));
        QCOMPARE(page.microphonePill()->value(), QStringLiteral("Built-in Audio"));

        // After the device list changes, a stored device that is gone is shown by its name with a
        // note.
        input.sourceList.removeLast(); // unplugged
        emit microphones.changed();
        QCOMPARE(page.microphonePill()->value(), QStringLiteral("alsa_input.pci (not connected)"));
    }

    void swapButtonTurnsThePair() {
        Pages p;
        p.settings.setOutputMode(OutputMode::translation);
        // The input is on automatic detection and the output is Spanish.
        p.settings.setTranslateInputLanguage(std::nullopt);
        p.settings.setTranslateOutputLanguage(L::es);
        OverviewPage page(p.context, {});
        // The swap puts Spanish in as the input and turns the automatic input into English as the
        // output.
        page.swapButton()->click();
        QCOMPARE(p.settings.translateInputLanguage(), std::optional(L::es));
        QCOMPARE(p.settings.translateOutputLanguage(), L::en);
        // Switching to cleanup shows the tone pill and hides the from-language pill.
        page.modeButton(1)->click();
        QCOMPARE(p.settings.outputMode(), OutputMode::cleanup);
        QVERIFY(page.tonePill()->isVisibleTo(&page));
        QVERIFY(!page.fromPill()->isVisibleTo(&page));
    }

    void flowLayoutWithoutAWidthUsesOneLongRow() {
        QWidget host;
        // The results below give 6 between chips in a row and 4 between rows.
        auto* layout = new FlowLayout(6, 4, &host);
        for (int i = 0; i < 5; ++i) {
            auto* chip = new QLabel(&host);
            chip->setFixedSize(100, 20);
            layout->addWidget(chip);
        }
        // Width 0 lays out one row: 5 × 100 + 4 × 6 = 524 wide.
        QCOMPARE(layout->arrange(0, {}, false), QSize(5 * 100 + 4 * 6, 20));
        // At 250 two chips fit in a row (100 + 6 + 100 = 206), making three rows: 3 × 20 + 2 × 4 =
        // 68.
        QCOMPARE(layout->arrange(250, {}, false), QSize(206, 3 * 20 + 2 * 4));
        // At 100 one chip fits in a row, making five rows: 5 × 20 + 4 × 4 = 116.
        QCOMPARE(layout->heightForWidth(100), 5 * 20 + 4 * 4);
    }

    // Debian's Qt crashes when a rich text editor gets a paste while nobody owns the clipboard.
    void textFieldsSurviveAPasteWithNoClipboard() {
        Pages p;
        LanguagesPage languages(p.context);
        VocabularyPage vocabulary(p.context);
        // Clears the clipboard so the paste finds nothing to insert.
        QGuiApplication::clipboard()->clear();
        for (QWidget* page : {static_cast<QWidget*>(&languages), static_cast<QWidget*>(&vocabulary)}) {
            page->show();
            for (QLineEdit* field : page->findChildren<QLineEdit*>()) {
                field->setFocus();
                // Ctrl+V into every line edit of both pages must leave each one empty, without
                // crashing.
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
                QCOMPARE(field->text(), QString());
            }
        }
    }
};

QTEST_MAIN(PanelPagesTest)
#include "tst_panelpages.moc"
