// What the settings page changes reaches the desktop: the settings file (read again as at the next
// start) and the launch-at-login entry.
#include "core/account/AccountStore.h"
#include "core/settings/SettingsModel.h"
#include "core/support/NotificationCenter.h"
#include "core/vocabulary/VocabularyStore.h"
#include "platform/linux/SettingsUserDefaults.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "support/InMemoryBundleInfo.h"
#include "ui/panel/pages/SettingsPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace parlanote;
using namespace parlanote::test;

class PanelStorageTest : public QObject {
    Q_OBJECT

private slots:
    // The inner scope below destroys the first settings stack before the file is reopened, so the
    // final checks see only what was written to the settings file, as at the next start.
    void choicesSurviveARestartAndLaunchAtLoginMakesTheEntry() {
        // The settings file and the autostart entry both live under this temporary directory,
        // which QTemporaryDir removes when it goes out of scope.
        QTemporaryDir home;
        const QString settingsFile = home.filePath("Parlanote/defaults.json");
        InMemoryBundleInfo bundle;
        // The login item is created outside the inner scope so its entryPath can still be checked
        // after the page toggles it.
        XdgAutostartLoginItem loginItem(home.filePath("autostart/parlanote.desktop"), "/usr/bin/parlanote");
        {
            SettingsUserDefaults defaults(settingsFile);
            SettingsModel settings(defaults, bundle);
            VocabularyStore vocabulary(defaults);
            AccountStore account;
            NotificationCenter notifications;
            PanelContext context{settings, vocabulary, account, notifications, nullptr, "1.0"};
            // loginItem is bound into the context before the page is built from that context.
            bindLoginItem(context, loginItem);
            SettingsPage page(context);
            QAbstractButton* hold = nullptr;
            QAbstractButton* bottom = nullptr;
            // Buttons are matched by accessible name, so renaming the "Hold" or "Bottom center"
            // label makes the QVERIFY below fail.
            for (QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
                if (button->accessibleName() == "Hold")
                    hold = button;
                if (button->accessibleName() == "Bottom center")
                    bottom = button;
            }
            QVERIFY(hold && bottom);
            hold->click();
            bottom->click();
            QCheckBox* login = nullptr;
            for (QCheckBox* box : page.findChildren<QCheckBox*>())
                if (box->text() == "Launch at login")
                    login = box;
            QVERIFY(login);
            // Checking and then unchecking the box must first create and then delete the entry
            // file.
            login->setChecked(true);
            QVERIFY(QFile::exists(loginItem.entryPath()));
            login->setChecked(false);
            QVERIFY(!QFile::exists(loginItem.entryPath()));
        }
        // A fresh SettingsUserDefaults on the same path reads back the saved file.
        SettingsUserDefaults reopened(settingsFile);
        SettingsModel settings(reopened, bundle);
        QCOMPARE(settings.recordingMode(), RecordingMode::hold);
        QCOMPARE(settings.hudPlacement(), HUDPlacement::bottomCenter);
    }
};

QTEST_MAIN(PanelStorageTest)
#include "tst_panelstorage.moc"
