#include "core/auth/AuthError.h"
#include "core/auth/AuthURLHandler.h"
#include "core/auth/DevAuthService.h"
#include "core/auth/KeychainManager.h"
#include "core/auth/SignInURLBuilder.h"
#include "core/support/Workspace.h"
#include "support/FakeDesktop.h"
#include "support/InMemoryBundleInfo.h"
#include "support/TaskRunner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace parlanote;
using namespace parlanote::test;

namespace {
const QDateTime now = QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC);
constexpr double t = 1767225600;

} // namespace

class SignInTest : public QObject {
    Q_OBJECT

private slots:
    void callbackURLs_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("expiresAt");
        const QString base = "parlanote-auth://auth/callback?access_token=a&refresh_token=r";
        QTest::newRow("valid, 600 s ahead") << base + "&expires_at=1767226200" << true << t + 600;
        QTest::newRow("fractional") << base + "&expires_at=1767226200.5" << true << t + 600.5;
        QTest::newRow("exactly a day ahead") << base + "&expires_at=1767312000" << true << t + 86400;
        QTest::newRow("90000 s ahead") << base + "&expires_at=1767315600" << true << t + 3600;
        QTest::newRow("now") << base + "&expires_at=1767225600" << true << t + 3600;
        QTest::newRow("past") << base + "&expires_at=1000" << true << t + 3600;
        QTest::newRow("trailing letter") << base + "&expires_at=1767226200x" << true << t + 3600;
        QTest::newRow("leading blank") << base + "&expires_at=%201767226200" << true << t + 3600;
        QTest::newRow("no expiry") << base << true << t + 3600;
        QTest::newRow("last value wins") << "parlanote-auth://auth/callback?access_token=x&refresh_token=r"
                                            "&access_token=a&access_token"
                                         << true << t + 3600;
        QTest::newRow("empty refresh token")
            << "parlanote-auth://auth/callback?access_token=a&refresh_token=" << false << 0.0;
        QTest::newRow("valueless refresh token")
            << "parlanote-auth://auth/callback?access_token=a&refresh_token" << false << 0.0;
        QTest::newRow("another host") << "parlanote-auth://login/callback?access_token=a&refresh_token=r" << false
                                      << 0.0;
        QTest::newRow("trailing slash") << "parlanote-auth://auth/callback/?access_token=a&refresh_token=r" << false
                                        << 0.0;
        QTest::newRow("another scheme") << "parlanote://auth/callback?access_token=a&refresh_token=r" << false << 0.0;
        QTest::newRow("no query") << "parlanote-auth://auth/callback" << false << 0.0;
        // Tokens are data, never header text.
        QTest::newRow("line break in the token")
            << "parlanote-auth://auth/callback?access_token=x%0D%0AX-Injected:%201&refresh_token=r" << false << 0.0;
        QTest::newRow("blank in the token")
            << "parlanote-auth://auth/callback?access_token=a&refresh_token=r%20r" << false << 0.0;
    }

    void callbackURLs() {
        QFETCH(QString, url);
        QFETCH(bool, valid);
        QFETCH(double, expiresAt);
        const auto session = AuthURLHandler::parseCallback(QUrl(url), now);
        QCOMPARE(session.has_value(), valid);
        if (valid)
            QCOMPARE(*session, (StoredSession{"a", "r", expiresAt}));
    }

    void schemeIsMatchedAsWritten() {
        const QString url = "parlanote-auth://auth/callback?access_token=a&refresh_token=r";
        QVERIFY(AuthURLHandler::parseCallback(url, now));
        QVERIFY(!AuthURLHandler::parseCallback(QString(url).replace("parlanote-auth", "PARLANOTE-AUTH"), now));
    }

    void percentEncodedTokensAreDecoded() {
        const auto session = AuthURLHandler::parseCallback(
            QUrl("parlanote-auth://auth/callback?access_token=a%2Bb%3D&refresh_token=r"), now);
        QCOMPARE(session->accessToken, QStringLiteral("a+b="));
    }

    void appendingEmail_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("url");
        QTest::newRow("after existing item") << "  ana@example.com  "
                                             << "https://x.example/signin?next=home&email=ana%40example.com";
        QTest::newRow("plus kept") << "a+b@example.com"
                                   << "https://x.example/signin?next=home&email=a%2Bb%40example.com";
        QTest::newRow("only blanks") << " \n "
                                     << "https://x.example/signin?next=home";
    }

    void appendingEmail() {
        QFETCH(QString, email);
        QFETCH(QString, url);
        const auto result = SignInURLBuilder::appendingEmail(email, QUrl("https://x.example/signin?next=home"));
        QCOMPARE(result->toString(QUrl::FullyEncoded), url);
    }

    void signInPageComesFromTheBundle() {
        FakeWorkspace workspace;
        InMemoryBundleInfo bundle;
        SignInURLBuilder::open(bundle, workspace);
        bundle.set(BundleInfo::webAuthURL, "");
        SignInURLBuilder::open(bundle, workspace);
        QVERIFY(workspace.opened.isEmpty());

        bundle.set(BundleInfo::webAuthURL, "http://127.0.0.1:8000/signin");
        SignInURLBuilder::open(bundle, workspace);
        QCOMPARE(workspace.opened, QList<QUrl>{QUrl("http://127.0.0.1:8000/signin")});
    }

    void devAuthServiceUsesTheTokenFile() {
        QTemporaryDir folder;
        KeychainManager store(folder.path());
        DevAuthService service(store);
        QVERIFY(!service.hasSession());
        QVERIFY_THROWS_EXCEPTION(AuthError, runTask(service.currentToken()));
        QVERIFY_THROWS_EXCEPTION(AuthError, runTask(service.refreshToken()));

        QFile file(store.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("dev-token\n");
        file.close();
        QVERIFY(service.hasSession());
        QCOMPARE(runTask(service.currentToken()), QStringLiteral("dev-token"));
        runTask(service.refreshToken());
        service.signOut();
        QVERIFY(!file.exists());
        QVERIFY(!service.hasSession());
    }
};

QTEST_GUILESS_MAIN(SignInTest)
#include "tst_signin.moc"
