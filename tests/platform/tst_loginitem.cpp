/*
 * Covers login-item registration at two levels. LoginItemController's static helpers take the
 * register and unregister actions as callables and log outcomes under the login.item category.
 * XdgAutostartLoginItem writes or removes an autostart desktop entry. Failures come from callables
 * that throw std::runtime_error, or from an entry path whose parent is a regular file.
 */
#include "core/loginitem/LoginItemController.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "support/CapturingLogSink.h"
#include "support/InMemoryUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>
#include <sys/stat.h>

using namespace parlanote;
using namespace parlanote::test;

class LoginItemTest : public QObject {
    Q_OBJECT

private slots:
    // A throwing registration still sets the attempted flag, so the second call skips without
    // running the callable: attempts stays 1, and the log holds the failure and then the skip.
    void firstLaunchRegistersAtMostOnce() {
        InMemoryUserDefaults defaults;
        CapturingLogSink log;
        int attempts = 0;
        const auto failing = [&] {
            ++attempts;
            throw std::runtime_error("The operation couldn't be completed.");
        };
        LoginItemController::registerOnFirstLaunch(defaults, failing);
        LoginItemController::registerOnFirstLaunch(defaults, failing);
        QCOMPARE(attempts, 1);
        QCOMPARE(defaults.boolean("io.parlanote.mac.loginItemRegistrationAttempted").value(), true);
        QCOMPARE(log.messages("login.item"),
                 (QStringList{"login_item_register_failed: The operation couldn't be completed.",
                              "login_item_registration_skipped_previously_attempted"}));
    }

    void switchWritesAndRemovesTheAutostartEntry() {
        QTemporaryDir config;
        // The program path holds a space, which is why the Exec line must quote it.
        XdgAutostartLoginItem item(config.filePath("autostart/parlanote.desktop"), "/opt/Parlanote/parlanote app");
        CapturingLogSink log;
        const auto on = [&] { item.registerApplication(); };
        const auto off = [&] { item.unregisterApplication(); };

        const mode_t umask = ::umask(0); // nobody else may change what runs at login, whatever the umask
        LoginItemController::setEnabled(true, on, off);
        ::umask(umask);
        QVERIFY(item.isEnabled());
        // Group and other write bits must be clear even under umask 0.
        QCOMPARE(QFileInfo(item.entryPath()).permissions() & (QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QFile entry(item.entryPath());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QByteArray contents = entry.readAll();
        QVERIFY(contents.startsWith("[Desktop Entry]\n"));
        QVERIFY(contents.contains("Exec=\"/opt/Parlanote/parlanote app\"\n"));

        // Disabling runs the off callable, which deletes the entry file.
        LoginItemController::setEnabled(false, on, off);
        QVERIFY(!item.isEnabled());
        QVERIFY(!QFile::exists(item.entryPath()));
        QCOMPARE(log.messages("login.item"), (QStringList{"login_item_enabled", "login_item_disabled"}));
    }

    // A binary below a folder holding CMakeCache.txt is not reported as installed; the same name
    // under usr/bin is.
    void onlyAnInstalledProgramStartsAtLogin() {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("build/release/src/app"));
        QVERIFY(QDir(root.path()).mkpath("usr/bin"));
        QFile cache(root.filePath("build/release/CMakeCache.txt"));
        QVERIFY(cache.open(QIODevice::WriteOnly));
        cache.close();
        QVERIFY(!XdgAutostartLoginItem::isInstalled(root.filePath("build/release/src/app/parlanote")));
        QVERIFY(XdgAutostartLoginItem::isInstalled(root.filePath("usr/bin/parlanote")));
    }

    // A refused change is logged and nothing is left behind: the blocked folder gets no entry.
    void refusedChangeIsLoggedAndStoresNothing() {
        CapturingLogSink log;
        const auto refuse = [] { throw std::runtime_error("Operation not permitted"); };
        // Disabling runs the off callable; its exception is caught and logged with its message,
        // not passed on.
        LoginItemController::setEnabled(false, refuse, refuse);
        QCOMPARE(log.messages("login.item"), QStringList{"login_item_set_enabled_failed: Operation not permitted"});

        QTemporaryDir config;
        const QString blocked = config.filePath("file");
        // A regular file where the autostart folder's parent should be makes creating the folder
        // fail, so registerApplication throws and writes nothing.
        QFile(blocked).open(QIODevice::WriteOnly);
        XdgAutostartLoginItem item(blocked + "/autostart/parlanote.desktop", "/usr/bin/parlanote");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, item.registerApplication());
        QVERIFY(!item.isEnabled());
        QVERIFY(!QFile::exists(item.entryPath()));
    }
};

QTEST_GUILESS_MAIN(LoginItemTest)
#include "tst_loginitem.moc"
