// The session in a real Secret Service (gnome-keyring-daemon) on a private session bus, and in the file
// where none answers. A process keeps talking to the first Secret Service it met: PARLANOTE_TEST_KEYRING
// says which keyring this run has (unlocked, none or locked), and the cases for the others are skipped.
#include "core/auth/SessionKeychain.h"
#include "platform/linux/SecretServiceSessionStore.h"
#include "support/CapturingLogSink.h"
#include "support/KeyringDaemon.h"
#include "support/TaskRunner.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace parlanote;
using namespace parlanote::test;

namespace {

const StoredSession first{"access-1", "refresh-1", 1900000000};
const StoredSession second{"access-2", "refresh-2", 1900003600};

// What the keyring holds under the application's entry, as secret-tool finds it.
QString keyringEntry() {
    QProcess lookup;
    lookup.start("secret-tool", {"search", "--all", "--unlock", "server", "Parlanote"});
    lookup.waitForFinished(10000);
    return QString::fromUtf8(lookup.readAllStandardOutput() + lookup.readAllStandardError());
}

} // namespace

QString keyringOfThisRun() {
    return qEnvironmentVariable("PARLANOTE_TEST_KEYRING", "unlocked");
}

#define ONLY_WITH_KEYRING(kind)                                                                                        \
    if (keyringOfThisRun() != kind)                                                                                    \
        QSKIP("another run has this keyring");

class SecretServiceSessionStoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_keyrings;
    std::unique_ptr<KeyringDaemon> m_keyring;
    std::unique_ptr<QTemporaryDir> m_home;

    QString appData() const { return m_home->filePath("Parlanote"); }

    // A store as the application makes it at start, opened.
    std::unique_ptr<SecretServiceSessionStore> opened() {
        auto store = std::make_unique<SecretServiceSessionStore>(appData());
        TaskProbe<void> open(store->open());
        if (!open.waitUntilDone())
            return nullptr;
        return store;
    }
    static bool settle(SecretServiceSessionStore& store) {
        TaskProbe<void> settled(store.settled());
        return settled.waitUntilDone();
    }

private slots:
    void initTestCase() {
        if (keyringOfThisRun() == "none")
            return;
        if (keyringOfThisRun() == "locked") {
            // A keyring with an entry in it, then the daemon as a login without a password starts it.
            KeyringDaemon unlocked(m_keyrings.path());
            QProcess store;
            store.start("secret-tool", {"store", "--label=Parlanote", "xdg:schema", "org.qt.keychain", "server",
                                        "Parlanote", "user", "session", "type", "base64"});
            store.write(first.toJson().toBase64());
            store.closeWriteChannel();
            QVERIFY(store.waitForFinished(10000) && store.exitCode() == 0);
        }
        m_keyring = std::make_unique<KeyringDaemon>(m_keyrings.path(), keyringOfThisRun() == "unlocked");
        QVERIFY(KeyringDaemon::isServing());
    }

    // Each case starts signed out, with a folder of its own.
    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        if (keyringOfThisRun() != "unlocked")
            return;
        auto store = opened();
        QVERIFY(store);
        store->remove();
        QVERIFY(settle(*store));
    }

    // Sign-in, a restart, a refresh and sign-out, with no file ever written.
    void theSessionLivesInTheKeyring() {
        ONLY_WITH_KEYRING("unlocked");
        auto store = opened();
        QVERIFY(store);
        QCOMPARE(store->place(), SecretServiceSessionStore::Place::keyring);
        QCOMPARE(store->load(), std::nullopt);
        store->save(first);
        QCOMPARE(store->load(), first); // at once, before the keyring has it
        QVERIFY(settle(*store));
        QVERIFY(!QFile::exists(store->filePath()));
        QVERIFY(keyringEntry().contains("Parlanote"));

        store = opened();
        QCOMPARE(store->load(), first);
        store->save(second);
        QVERIFY(settle(*store));
        QCOMPARE(opened()->load(), second);

        store->remove();
        QCOMPARE(store->load(), std::nullopt);
        QVERIFY(settle(*store));
        QVERIFY(!keyringEntry().contains("Parlanote"));
        QCOMPARE(opened()->load(), std::nullopt);
        QVERIFY(!QFile::exists(store->filePath()));
    }

    // Quick changes, some from another thread (a token refresh), reach the keyring in the order made.
    void changesArriveInOrder() {
        ONLY_WITH_KEYRING("unlocked");
        auto store = opened();
        QVERIFY(store);
        store->save(first);
        store->remove();
        QThread* refresher = QThread::create([&store] { store->save(second); });
        refresher->start();
        QVERIFY(refresher->wait(10000));
        delete refresher;
        QVERIFY(settle(*store));
        QCOMPARE(opened()->load(), second);
    }

    // A session in the file of earlier versions moves into the keyring and the file goes.
    void anOldSessionFileMovesIntoTheKeyring() {
        ONLY_WITH_KEYRING("unlocked");
        SessionKeychain(appData()).save(first);
        CapturingLogSink log;
        auto store = opened();
        QVERIFY(store);
        QCOMPARE(store->load(), first);
        QVERIFY(settle(*store));
        QVERIFY(!QFile::exists(store->filePath()));
        QVERIFY(log.messages("auth").contains("session_store_migrating"));
        QCOMPARE(opened()->load(), first);
    }

    // Without a Secret Service the file serves as before (0600, a regular file), and the log says so once.
    void withoutASecretServiceTheFileServes() {
        ONLY_WITH_KEYRING("none");
        QVERIFY(!KeyringDaemon::isServing());
        CapturingLogSink log;
        auto store = opened();
        QVERIFY(store);
        QCOMPARE(store->place(), SecretServiceSessionStore::Place::file);
        store->save(first);
        store->save(second);
        QVERIFY(settle(*store));
        const QFileInfo file(store->filePath());
        QVERIFY(file.isFile() && !file.isSymLink());
        QCOMPARE(file.permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(opened()->load(), second);
        QCOMPARE(log.messages("auth").filter("session_store_fallback").size(), 2); // one per start
        QVERIFY(log.messages("auth").filter("session_store_fallback").first().contains("reason=no_secret_service"));
        store->remove();
        QVERIFY(!QFile::exists(store->filePath()));
    }

    // A keyring left locked, with nobody there to unlock it: signed out, at once. A session still in the
    // old file stays there and serves, as the keyring would not take it.
    void aLockedKeyringIsSignedOut() {
        ONLY_WITH_KEYRING("locked");
        auto store = opened();
        QVERIFY(store);
        QCOMPARE(store->load(), std::nullopt);

        SessionKeychain(appData()).save(second);
        CapturingLogSink log;
        store = opened();
        QVERIFY(store);
        QCOMPARE(store->load(), second);
        QVERIFY(settle(*store));
        QCOMPARE(store->place(), SecretServiceSessionStore::Place::file);
        QCOMPARE(SessionKeychain(appData()).load(), second);
        QVERIFY(log.messages("auth").filter("session_store_fallback place=file reason=write_").size() == 1);
    }

    // Last: the keyring goes away. A change still being written when the application ends is not lost.
    void aChangeUnwrittenAtTheEndGoesToTheFile() {
        ONLY_WITH_KEYRING("unlocked");
        auto store = opened();
        QVERIFY(store);
        store->save(first);
        m_keyring->stop(); // the keyring never answers this write
        store.reset();
        QCOMPARE(SessionKeychain(appData()).load(), first);
    }
};

QTEST_GUILESS_MAIN(SecretServiceSessionStoreTest)
#include "tst_secretservicesessionstore.moc"
