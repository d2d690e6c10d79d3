/*
 * Runs a FeedUpdater end to end against a loopback HTTP server, with a fake executable in a
 * temporary folder. Each Installation builds an UpdateController that creates the updater through
 * a factory, publishes a feed of signed releases and runs one check. The updater trusts one fresh
 * Ed25519 key, and a second key makes forged signatures. Tests then assert on the controller's
 * pending state and status text, on logged event names, on the bytes of the installed file and on
 * the paths the relaunch hook records. A few tests call FeedUpdater's static helpers, or build an
 * UpdateController whose bundle turns updates off.
 */
#include "core/support/SystemClock.h"
#include "core/updates/UpdateController.h"
#include "platform/linux/FeedUpdater.h"
#include "platform/linux/QtHttpTransport.h"
#include "support/CapturingLogSink.h"
#include "support/InMemoryBundleInfo.h"
#include "support/LoopbackHttpServer.h"
#include "support/TaskRunner.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <openssl/evp.h>

using namespace parlanote;
using namespace parlanote::test;

namespace {

// An Ed25519 key pair made for the test.
class SigningKey {
public:
    // Each construction generates a new random key pair, so a signature made by one SigningKey
    // does not verify under another's public key; forged releases depend on this.
    SigningKey() {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_keygen(context, &m_key);
        EVP_PKEY_CTX_free(context);
    }
    ~SigningKey() { EVP_PKEY_free(m_key); }
    // Ed25519 public keys are 32 bytes and signatures 64, so both buffers are sized up front and
    // length is passed in as the buffer's capacity.
    QByteArray publicKey() const {
        QByteArray raw(32, 0);
        std::size_t length = 32;
        EVP_PKEY_get_raw_public_key(m_key, reinterpret_cast<unsigned char*>(raw.data()), &length);
        return raw;
    }
    // Ed25519 signs the whole message in one pass, so DigestSignInit gets no digest type and
    // EVP_DigestSign takes all the data at once instead of update and final calls.
    QByteArray sign(const QByteArray& data) const {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key);
        QByteArray signature(64, 0);
        std::size_t length = 64;
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(data.constData()), std::size_t(data.size()));
        EVP_MD_CTX_free(context);
        return signature;
    }

private:
    EVP_PKEY* m_key = nullptr;
};

// Aggregate field order drives the tests' brace lists: {"1.2.0", false, true} is a forged
// non-critical release, and {"1.5.0", false, false, "1.0.0"} advertises 1.5.0 while carrying build
// 1.0.0.
struct Release {
    QString version;
    bool critical = false;
    bool forged = false; // signed by another key
    QString buildOf;     // the build it carries, when not its own: an old one re-signed
};

// An installed executable in a temporary folder, a feed on the loopback server, the updater for it and
// the controller over both.
struct Installation {
    // Members are built in declaration order: the folder must exist before the constructor writes
    // the executable, and clock must precede transport, which takes it.
    QTemporaryDir folder;
    LoopbackHttpServer server;
    SystemClock clock;
    QtHttpTransport transport{clock};
    SigningKey key;
    SigningKey otherKey;
    // The factory below gives the updater the loopback feed URL, not this one.
    InMemoryBundleInfo bundle{{{BundleInfo::updateFeedURL, "https://updates.example/appcast.xml"}}};
    // Non-owning; the controller owns the updater, and this is set when the factory runs.
    FeedUpdater* updater = nullptr;
    std::unique_ptr<UpdateController> controller;
    // Paths passed to the relaunch hook, in call order; empty means nothing was relaunched.
    QStringList relaunched;

    // The default cap is 512 << 20 = 536,870,912 bytes; oversizedBuildIsNotKept passes 8 to exceed
    // it.
    explicit Installation(qint64 maxDownloadBytes = qint64(512) << 20) {
        QFile file(executable());
        file.open(QIODevice::WriteOnly);
        // The installed bytes use the same "build <version>" form as published bodies, so
        // installed() shows which build is in place.
        file.write("build 1.0.0");
        file.close();
        // Owner-only read, write and execute; newerVersionWaitsUntilRelaunch checks that the
        // replaced file is still executable.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Version 1.0.0 here is what feed versions are compared against, and downloads land in the
        // cache folder as parlanote-<version>, the path cachedBuildChangedBeforeInstallIsRefused
        // edits.
        controller = std::make_unique<UpdateController>(bundle, [this, maxDownloadBytes] {
            FeedUpdater::Config config{server.url("/appcast.xml"), QVersionNumber(1, 0, 0), key.publicKey(),
                                       executable(), folder.filePath("cache")};
            config.maxDownloadBytes = maxDownloadBytes;
            auto made = std::make_unique<FeedUpdater>(std::move(config), transport, clock);
            made->relaunch = [this](const QString& path) { relaunched << path; };
            // Keep the raw pointer before the unique_ptr's ownership passes to the controller.
            updater = made.get();
            return made;
        });
    }

    QString executable() const { return folder.filePath("parlanote"); }
    QByteArray installed() const {
        QFile file(executable());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Publishes the releases and checks once, as the daily timer would.
    void publishAndCheck(const QList<Release>& releases) {
        QByteArray items;
        for (const Release& release : releases) {
            // For {"1.5.0", false, false, "1.0.0"}, carried is 1.0.0: the body is "build 1.0.0"
            // and the signature is over version 1.0.0, while the item still advertises 1.5.0.
            const QString carried = release.buildOf.isEmpty() ? release.version : release.buildOf;
            const QByteArray build = "build " + carried.toUtf8();
            // signedMessage binds version and body together, so a signature verifies only against
            // the version it was made for; a forged release uses otherKey instead.
            const QByteArray signature =
                (release.forged ? otherKey : key)
                    .sign(FeedUpdater::signedMessage(QVersionNumber::fromString(carried), build));
            // Each release gets its own download route; the enclosure length is the body size, 11
            // bytes for "build 1.1.0".
            const QByteArray path = "/download/" + release.version.toUtf8();
            server.setRoute(path, {.body = build, .contentType = "application/octet-stream"});
            items += "<item><title>Parlanote " + release.version.toUtf8() + "</title><sparkle:version>" +
                     release.version.toUtf8() + "</sparkle:version>" +
                     (release.critical ? "<sparkle:criticalUpdate/>" : "") + "<enclosure url=\"" +
                     server.url(QString::fromUtf8(path)).toEncoded() + "\" length=\"" +
                     QByteArray::number(build.size()) + "\" sparkle:edSignature=\"" + signature.toBase64() +
                     "\"/></item>";
        }
        // The feed route is replaced on every call, so a second publishAndCheck offers only the
        // releases passed to it.
        server.setRoute("/appcast.xml", {.body = "<?xml version=\"1.0\"?><rss version=\"2.0\" xmlns:sparkle=\""
                                                 "https://parlanote.io/xml-namespaces/appcast\"><channel>" +
                                                 items + "</channel></rss>",
                                         .contentType = "application/rss+xml"});
        // The check the updater started on its own comes first.
        QTRY_VERIFY(!updater->isChecking());
        // Runs the check to completion, then handles queued events before the test asserts.
        runTask(updater->checkNow());
        QCoreApplication::processEvents();
    }
};

} // namespace

class FeedUpdaterTest : public QObject {
    Q_OBJECT

private slots:
    // Against installed 1.0.0, only 1.1.0 of the three is newer; it is downloaded and kept
    // pending, and the installed bytes change only after installPendingUpdate.
    void newerVersionWaitsUntilRelaunch() {
        Installation app;
        app.publishAndCheck({{"0.9.0"}, {"1.1.0"}, {"1.0.0"}});
        QVERIFY(app.controller->hasPendingUpdate());
        QCOMPARE(app.controller->statusText(), QStringLiteral("Update ready · relaunch"));
        QCOMPARE(app.installed(), QByteArray("build 1.0.0"));

        app.controller->installPendingUpdate();
        QTRY_COMPARE(app.relaunched, QStringList{app.executable()}); // hashed and written off the main thread
        QCOMPARE(app.installed(), QByteArray("build 1.1.0"));
        QVERIFY(!app.controller->hasPendingUpdate());
        QVERIFY(QFileInfo(app.executable()).isExecutable());
    }

    // An equal version counts as not newer, so 1.0.0 leaves nothing pending.
    void olderOrEqualVersionsAreIgnored() {
        Installation app;
        app.publishAndCheck({{"0.9.0"}, {"1.0.0"}});
        QVERIFY(!app.controller->hasPendingUpdate());
        QCOMPARE(app.controller->statusText(), QStringLiteral("Up to date"));
    }

    // Signed with otherKey, so verification fails; applicationWillTerminate installs anything
    // pending, and calling it shows nothing was kept for later either.
    void badSignatureInstallsNothing() {
        Installation app;
        CapturingLogSink log;
        app.publishAndCheck({{"1.2.0", false, true}});
        QVERIFY(!app.controller->hasPendingUpdate());
        QVERIFY(log.messages("app").contains("update_signature_invalid version=1.2.0"));
        app.controller->applicationWillTerminate();
        QCOMPARE(app.installed(), QByteArray("build 1.0.0"));
        QVERIFY(app.relaunched.isEmpty());
    }

    // The signature covers the version: an old build signed for 1.0.0 cannot come back as 1.5.0.
    void oldBuildUnderNewerNumberIsRefused() {
        Installation app;
        CapturingLogSink log;
        app.publishAndCheck({{"1.5.0", false, false, "1.0.0"}});
        QVERIFY(!app.controller->hasPendingUpdate());
        QVERIFY(log.messages("app").contains("update_signature_invalid version=1.5.0"));
    }

    // The cache is a folder of the user's: what is installed is checked again as it is read.
    void cachedBuildChangedBeforeInstallIsRefused() {
        Installation app;
        CapturingLogSink log;
        app.publishAndCheck({{"1.1.0"}});
        QVERIFY(app.controller->hasPendingUpdate());
        // Overwrites the cached download between check and install; the bytes no longer match the
        // signature, so the install is refused and the cached file removed.
        QFile cached(app.folder.filePath("cache/parlanote-1.1.0"));
        QVERIFY(cached.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cached.write("build 6.6.6");
        cached.close();
        app.controller->installPendingUpdate();
        QTRY_VERIFY(log.messages("app").contains("update_install_refused reason=signature_invalid version=1.1.0"));
        QCOMPARE(app.installed(), QByteArray("build 1.0.0"));
        QVERIFY(app.relaunched.isEmpty());
        QVERIFY(!cached.exists());
    }

    void oversizedBuildIsNotKept() {
        Installation app(8); // "build 1.1.0" is 11 bytes
        CapturingLogSink log;
        app.publishAndCheck({{"1.1.0"}});
        QVERIFY(!app.controller->hasPendingUpdate());
        // The download stops at the cap and leaves no file in the cache.
        QVERIFY(log.messages("app").contains("update_download_failed error=response_too_large"));
        QVERIFY(!QFile::exists(app.folder.filePath("cache/parlanote-1.1.0")));
    }

    // Code to run comes over https only; plain http only from this machine.
    void feedInClearTextIsRefused() {
        CapturingLogSink log;
        SystemClock clock;
        QtHttpTransport transport(clock);
        // The feed is refused before the rest of the config matters, so a key of 32 'k' bytes and
        // nonexistent paths suffice.
        FeedUpdater updater({QUrl("http://updates.example/appcast.xml"), QVersionNumber(1), QByteArray(32, 'k'),
                             "/nonexistent", "/nonexistent"},
                            transport, clock);
        runTask(updater.checkNow());
        QVERIFY(log.messages("app").contains("update_feed_refused reason=not_https"));
    }

    // A critical release skips the pending state: it installs and relaunches without
    // installPendingUpdate.
    void criticalUpdateInstallsAtOnce() {
        Installation app;
        app.publishAndCheck({{"1.0.1", true}});
        QTRY_COMPARE(app.relaunched.size(), 1);
        QCOMPARE(app.installed(), QByteArray("build 1.0.1"));
        QVERIFY(!app.controller->hasPendingUpdate());
    }

    // The second check finds 1.2.0 newer than pending 1.1.0 and replaces it; the first quit
    // installs 1.2.0 and relaunches once, and a second quit finds nothing pending.
    void newerPendingUpdateReplacesTheOlderAndQuitInstallsIt() {
        Installation app;
        app.publishAndCheck({{"1.1.0"}});
        app.publishAndCheck({{"1.1.0"}, {"1.2.0"}});
        app.controller->applicationWillTerminate();
        QCOMPARE(app.installed(), QByteArray("build 1.2.0"));
        QCOMPARE(app.relaunched.size(), 1);
        app.controller->applicationWillTerminate();
        QCOMPARE(app.relaunched.size(), 1);
    }

    // Every row leaves updates off; the package-manager flag decides the status even when a feed
    // URL is set.
    void updatesAreOffWithoutAFeedOrUnderAPackageManager_data() {
        QTest::addColumn<QString>("feed");
        QTest::addColumn<QString>("packaged");
        QTest::addColumn<QString>("status");
        QTest::newRow("no feed") << ""
                                 << "NO"
                                 << "Updates off";
        QTest::newRow("packaged, no feed") << ""
                                           << "YES"
                                           << "Through your package manager";
        QTest::newRow("packaged, with a feed") << "https://updates.example/appcast.xml"
                                               << "YES"
                                               << "Through your package manager";
    }

    void updatesAreOffWithoutAFeedOrUnderAPackageManager() {
        QFETCH(QString, feed);
        QFETCH(QString, packaged);
        QFETCH(QString, status);
        InMemoryBundleInfo bundle{{{BundleInfo::updateFeedURL, feed}, {BundleInfo::updatesByPackageManager, packaged}}};
        bool made = false;
        // The factory must not run while updates are off, so made stays false.
        UpdateController controller(bundle, [&] {
            made = true;
            return std::unique_ptr<Updater>();
        });
        QVERIFY(!made);
        QVERIFY(!controller.isEnabled());
        QCOMPARE(controller.isManagedByPackageManager(), packaged == u"YES");
        QCOMPARE(controller.statusText(), status);
        controller.applicationWillTerminate();
    }

    // canReplace is false for a missing path and for a directory, and true for an existing file
    // the test just wrote.
    void onlyASingleWritableFileCanBeReplaced() {
        QTemporaryDir folder;
        QVERIFY(!FeedUpdater::canReplace(folder.filePath("missing")));
        QVERIFY(!FeedUpdater::canReplace(folder.path()));
        QFile file(folder.filePath("parlanote"));
        file.open(QIODevice::WriteOnly);
        file.close();
        QVERIFY(FeedUpdater::canReplace(file.fileName()));
    }
};

QTEST_GUILESS_MAIN(FeedUpdaterTest)
#include "tst_feedupdater.moc"
