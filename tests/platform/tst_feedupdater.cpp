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
    SigningKey() {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_keygen(context, &m_key);
        EVP_PKEY_CTX_free(context);
    }
    ~SigningKey() { EVP_PKEY_free(m_key); }
    QByteArray publicKey() const {
        QByteArray raw(32, 0);
        std::size_t length = 32;
        EVP_PKEY_get_raw_public_key(m_key, reinterpret_cast<unsigned char*>(raw.data()), &length);
        return raw;
    }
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

struct Release {
    QString version;
    bool critical = false;
    bool forged = false; // signed by another key
};

// An installed executable in a temporary folder, a feed on the loopback server, the updater for it and
// the controller over both.
struct Installation {
    QTemporaryDir folder;
    LoopbackHttpServer server;
    SystemClock clock;
    QtHttpTransport transport{clock};
    SigningKey key;
    SigningKey otherKey;
    InMemoryBundleInfo bundle{{{BundleInfo::updateFeedURL, "https://updates.example/appcast.xml"}}};
    FeedUpdater* updater = nullptr;
    std::unique_ptr<UpdateController> controller;
    QStringList relaunched;

    Installation() {
        QFile file(executable());
        file.open(QIODevice::WriteOnly);
        file.write("build 1.0.0");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        controller = std::make_unique<UpdateController>(bundle, [this] {
            auto made = std::make_unique<FeedUpdater>(FeedUpdater::Config{server.url("/appcast.xml"),
                                                                          QVersionNumber(1, 0, 0), key.publicKey(),
                                                                          executable(), folder.filePath("cache")},
                                                      transport, clock);
            made->relaunch = [this](const QString& path) { relaunched << path; };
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
            const QByteArray build = "build " + release.version.toUtf8();
            const QByteArray signature = (release.forged ? otherKey : key).sign(build);
            const QByteArray path = "/download/" + release.version.toUtf8();
            server.setRoute(path, {.body = build, .contentType = "application/octet-stream"});
            items += "<item><title>Parlanote " + release.version.toUtf8() + "</title><sparkle:version>" +
                     release.version.toUtf8() + "</sparkle:version>" +
                     (release.critical ? "<sparkle:criticalUpdate/>" : "") + "<enclosure url=\"" +
                     server.url(QString::fromUtf8(path)).toEncoded() + "\" length=\"" +
                     QByteArray::number(build.size()) + "\" sparkle:edSignature=\"" + signature.toBase64() +
                     "\"/></item>";
        }
        server.setRoute("/appcast.xml", {.body = "<?xml version=\"1.0\"?><rss version=\"2.0\" xmlns:sparkle=\""
                                                 "https://parlanote.io/xml-namespaces/appcast\"><channel>" +
                                                 items + "</channel></rss>",
                                         .contentType = "application/rss+xml"});
        // The check the updater started on its own comes first.
        QTRY_VERIFY(!updater->isChecking());
        runTask(updater->checkNow());
        QCoreApplication::processEvents();
    }
};

} // namespace

class FeedUpdaterTest : public QObject {
    Q_OBJECT

private slots:
    void newerVersionWaitsUntilRelaunch() {
        Installation app;
        app.publishAndCheck({{"0.9.0"}, {"1.1.0"}, {"1.0.0"}});
        QVERIFY(app.controller->hasPendingUpdate());
        QCOMPARE(app.controller->statusText(), QStringLiteral("Update ready · relaunch"));
        QCOMPARE(app.installed(), QByteArray("build 1.0.0"));

        app.controller->installPendingUpdate();
        QCOMPARE(app.installed(), QByteArray("build 1.1.0"));
        QCOMPARE(app.relaunched, QStringList{app.executable()});
        QVERIFY(!app.controller->hasPendingUpdate());
        QVERIFY(QFileInfo(app.executable()).isExecutable());
    }

    void olderOrEqualVersionsAreIgnored() {
        Installation app;
        app.publishAndCheck({{"0.9.0"}, {"1.0.0"}});
        QVERIFY(!app.controller->hasPendingUpdate());
        QCOMPARE(app.controller->statusText(), QStringLiteral("Up to date"));
    }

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

    void criticalUpdateInstallsAtOnce() {
        Installation app;
        app.publishAndCheck({{"1.0.1", true}});
        QCOMPARE(app.installed(), QByteArray("build 1.0.1"));
        QCOMPARE(app.relaunched.size(), 1);
        QVERIFY(!app.controller->hasPendingUpdate());
    }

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

    void noFeedMeansNoUpdater() {
        InMemoryBundleInfo bundle{{{BundleInfo::updateFeedURL, ""}}};
        bool made = false;
        UpdateController controller(bundle, [&] {
            made = true;
            return std::unique_ptr<Updater>();
        });
        QVERIFY(!made);
        QVERIFY(!controller.isEnabled());
        QCOMPARE(controller.statusText(), QStringLiteral("Updates off"));
        controller.applicationWillTerminate();
    }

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
