// The local cloud is one person's: only its owner signs in, its test controls are off unless asked for,
// nothing of a stranger's request is read, and no request costs more than what it sent.
#include "CloudFixture.h"
#include "core/auth/AuthError.h"
#include "core/auth/LocalSignInSecret.h"
#include "devcloud/AccountDatabase.h"
#include "devcloud/SignInSecretFile.h"
#include "devcloud/TranscriptionSessions.h"
#include "support/TaskRunner.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <unistd.h>

using namespace parlanote;
using namespace parlanote::devcloud;
using namespace parlanote::test;

namespace {

const std::string formType = "application/x-www-form-urlencoded";

qint64 residentKilobytes() {
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// A WAV file of 16-bit mono silence at any sample rate, however few samples.
std::string silentWav(int sampleRate, int samples) {
    QByteArray wav;
    const auto put32 = [&](quint32 v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    const auto put16 = [&](quint16 v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    wav.append("RIFF");
    put32(quint32(36 + samples * 2));
    wav.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(quint32(sampleRate));
    put32(quint32(sampleRate * 2));
    put16(2);
    put16(16);
    wav.append("data");
    put32(quint32(samples * 2));
    wav.append(QByteArray(samples * 2, '\0'));
    return wav.toStdString();
}

std::string sessionId(const httplib::Result& result) {
    if (!result || result->status != 201)
        return {};
    return QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object()["id"].toString().toStdString();
}

} // namespace

class DevCloudTrustTest : public QObject {
    Q_OBJECT

private slots:
    void signInNeedsTheOwnersSecret_data() {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<bool>("withSecret");
        QTest::addColumn<int>("status");
        QTest::newRow("the owner's page") << "email=ana%40example.com" << true << 302;
        QTest::newRow("no secret") << "email=ana%40example.com" << false << 403;
        QTest::newRow("a guess") << "email=ana%40example.com&secret=guess" << false << 403;
        QTest::newRow("too many fields") << "email=ana%40example.com&a=1&b=2&c=3&d=4&e=5&f=6&g=7" << true << 403;
        QTest::newRow("an address that hides text") << "email=%E2%80%AEmoc.elpmaxe%40ana" << true << 400;
        QTest::newRow("a line break") << "email=ana%40example.com%0Aeve%40example.com" << true << 400;
    }

    void signInNeedsTheOwnersSecret() {
        QFETCH(QString, fields);
        QFETCH(bool, withSecret);
        QFETCH(int, status);
        Cloud cloud;
        const std::string body = withSecret ? cloud.form(fields.toUtf8()) : fields.toStdString();
        QCOMPARE(cloud.raw->Post("/signin", body, formType)->status, status);
        // The page Parlanote opens carries the secret on to its form.
        const auto page = cloud.raw->Get("/signin?secret=" + cloud.server->signInSecret().toStdString());
        QVERIFY(page->body.find("name=\"secret\" value=\"" + cloud.server->signInSecret().toStdString() + "\"") !=
                std::string::npos);
    }

    // The secret lies in a file only its owner can read, which Parlanote carries to this computer's page
    // and nowhere else; it is gone when the server stops.
    void theSecretIsTheOwnersFile() {
        QTemporaryDir runtime;
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        QString path;
        {
            SignInSecretFile file(18761, QStringLiteral("s3cret"));
            path = file.path();
            QVERIFY(file.written());
            QCOMPARE(path, LocalSignInSecret::path(18761));
            const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                              QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
            QCOMPARE(QFileInfo(path).permissions() & others, QFile::Permissions());
            QCOMPARE(QFileInfo(QFileInfo(path).path()).permissions() & others, QFile::Permissions());
            const QUrl local = LocalSignInSecret::carriedBy(QUrl("http://127.0.0.1:18761/signin?email=a%40b.c"));
            QCOMPARE(local.query(), QStringLiteral("email=a%40b.c&secret=s3cret"));
            const QUrl remote("https://auth.example.com:18761/signin");
            QCOMPARE(LocalSignInSecret::carriedBy(remote), remote);
            QCOMPARE(LocalSignInSecret::carriedBy(QUrl("http://127.0.0.1:9/signin")),
                     QUrl("http://127.0.0.1:9/signin"));
        }
        QVERIFY(!QFile::exists(path));
        qputenv("XDG_RUNTIME_DIR", saved);
    }

    // Another user of this computer can neither read the secret nor sign in without it.
    void anotherUserCannotSignIn() {
        if (::geteuid() != 0 || QStandardPaths::findExecutable("runuser").isEmpty())
            QSKIP("needs root to act as another user");
        Cloud cloud;
        QTemporaryDir runtime;
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        const SignInSecretFile file(cloud.server->url().port(), cloud.server->signInSecret());
        qputenv("XDG_RUNTIME_DIR", saved);
        QProcess read;
        read.start("runuser", {"-u", "nobody", "--", "cat", file.path()});
        QVERIFY(read.waitForFinished(10000));
        QVERIFY(read.exitCode() != 0);
        QProcess post;
        post.start("runuser", {"-u", "nobody", "--", "curl", "-s", "-o", "/dev/null", "-w", "%{http_code}", "-d",
                               "email=ana%40example.com", cloud.server->url("/signin").toString()});
        QVERIFY(post.waitForFinished(10000));
        QCOMPARE(post.readAllStandardOutput(), QByteArray("403"));
    }

    void testControlsAreOffUnlessAskedFor() {
        Cloud cloud;
        const httplib::Headers admin{{DevCloudServer::adminHeader, "1"}};
        QCOMPARE(
            cloud.raw->Post("/_admin/faults", admin, R"({"path":"/v1/me","status":500})", "application/json")->status,
            404);
        QCOMPARE(cloud.raw->Delete("/_admin/faults", admin)->status, 404);
    }

    // A body is read only once its sender is known, and a sign-in form is a few KB: hostile bodies leave
    // the server's memory where it was.
    void strangersBodiesAreNotRead() {
        Cloud cloud;
        // Sent from one block over and over, so that only the server's memory can grow.
        const std::string block(64 * 1024, 'a');
        const auto body = [&](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(block.data(), std::min(length - offset, block.size()));
        };
        const qint64 before = residentKilobytes();
        for (int i = 0; i < 20; ++i) {
            httplib::Client client("127.0.0.1", cloud.server->url().port());
            const auto refused =
                client.Post("/v1/transcribe", 25 * 1024 * 1024, body, "multipart/form-data; boundary=x");
            QVERIFY(!refused || refused->status == 401);
        }
        httplib::Client client("127.0.0.1", cloud.server->url().port());
        const auto large = client.Post("/signin", 20 * 1024 * 1024, body, formType);
        QVERIFY(!large || large->status == 413);
        const qint64 grown = residentKilobytes() - before;
        qInfo("resident memory grew by %lld KB", grown);
        QVERIFY2(grown < 16 * 1024, qPrintable(QString::number(grown)));
    }

    // What an upload costs is bounded by what was sent: a few bytes cannot claim minutes of audio.
    void cheapClaimsAreRefused_data() {
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("status");
        QTest::newRow("10 Hz holding 1,100 s") << 10 << 11000 << 415;
        QTest::newRow("telephone quality, a second") << 8000 << 8000 << 200;
    }

    void cheapClaimsAreRefused() {
        QFETCH(int, sampleRate);
        QFETCH(int, samples);
        QFETCH(int, status);
        Cloud cloud;
        const StoredSession session = cloud.signIn();
        const httplib::MultipartFormDataItems form{{"file", silentWav(sampleRate, samples), "a.wav", "audio/wav"}};
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(cloud.raw->Post("/v1/transcribe", cloud.bearer(session.accessToken), form)->status, status);
        qInfo("answered in %lld ms", timer.elapsed());
    }

    // One account cannot hold every recogniser: another one that asks gets its share, and chunks without
    // audio keep no session alive.
    void accountsShareTheRecognisers() {
        Cloud cloud({.recognizerWorkers = 2});
        const httplib::Headers ann = cloud.bearer(cloud.signIn("ann@example.com").accessToken);
        const httplib::Headers bob = cloud.bearer(cloud.signIn("bob@example.com").accessToken);
        const std::string first = sessionId(cloud.raw->Post("/v1/transcribe/sessions", ann, "", "application/json"));
        const std::string second = sessionId(cloud.raw->Post("/v1/transcribe/sessions", ann, "", "application/json"));
        const auto secondOpened = std::chrono::steady_clock::now();
        QVERIFY(!first.empty() && !second.empty());
        QVERIFY(!sessionId(cloud.raw->Post("/v1/transcribe/sessions", bob, "", "application/json")).empty());
        QCOMPARE(cloud.server->sessions().count(), 2); // Ann's older session made room
        QCOMPARE(cloud.raw->Post("/v1/transcribe/sessions/" + first + "/finish", ann, "", "text/plain")->status, 404);
        // Each holds its share now: Ann waits.
        QCOMPARE(cloud.raw->Post("/v1/transcribe/sessions", ann, "", "application/json")->status, 503);

        QCOMPARE(cloud.raw->Post("/v1/transcribe/sessions/" + second + "/audio?seq=0", ann, "", "audio/pcm")->status,
                 200);
        // Idle since it opened, whatever empty chunk came after.
        cloud.server->sessions().expireIdle(secondOpened + TranscriptionSessions::idleLimit +
                                            std::chrono::microseconds(1));
        QCOMPARE(cloud.raw->Post("/v1/transcribe/sessions/" + second + "/audio?seq=1", ann, "", "audio/pcm")->status,
                 404);
    }

    // Spent, expired and signed-out tokens are deleted; an account keeps a bounded number of sessions.
    void tokensArePurged() {
        AccountDatabase accounts(":memory:", 5);
        const IssuedSession first = accounts.signIn("ana@example.com", 0);
        QCOMPARE(accounts.tokenCount(), 2);
        QVERIFY(accounts.refresh(first.refreshToken, 1));
        QCOMPARE(accounts.tokenCount(), 3); // the spent refresh token went; the old access token still runs
        QVERIFY(!accounts.refresh(first.refreshToken, 2));
        accounts.signIn("ana@example.com", 100);
        QCOMPARE(accounts.tokenCount(), 3); // the expired access tokens went
        for (int i = 0; i < 20; ++i)
            accounts.signIn("ana@example.com", 200 + i);
        QVERIFY(accounts.tokenCount() <= 2 * AccountDatabase::maxSessionsPerAccount);
        const auto signedIn = accounts.accountForAccessToken(accounts.signIn("ana@example.com", 300).accessToken, 300);
        QVERIFY(signedIn);
        const int before = accounts.tokenCount();
        accounts.signOut(signedIn->session);
        QCOMPARE(accounts.tokenCount(), before - 2);
    }

    // A database of the version before keeps its users signed in; its spent refresh tokens go.
    void anOlderDatabaseKeepsItsSessions() {
        QTemporaryDir folder;
        const QString path = folder.filePath("cloud.sqlite");
        {
            QProcess sqlite;
            sqlite.start("sqlite3",
                         {path, "CREATE TABLE users (id TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE);"
                                "CREATE TABLE access_tokens (token TEXT PRIMARY KEY, user_id TEXT NOT NULL, "
                                "expires_at REAL NOT NULL);"
                                "CREATE TABLE refresh_tokens (token TEXT PRIMARY KEY, user_id TEXT NOT NULL, "
                                "used INTEGER NOT NULL DEFAULT 0);"
                                "INSERT INTO users VALUES ('u1', 'ana@example.com');"
                                "INSERT INTO access_tokens VALUES ('access', 'u1', 1000);"
                                "INSERT INTO refresh_tokens VALUES ('fresh', 'u1', 0), ('spent', 'u1', 1);"});
            if (!sqlite.waitForStarted(5000))
                QSKIP("needs the sqlite3 command");
            QVERIFY(sqlite.waitForFinished(5000) && sqlite.exitCode() == 0);
        }
        AccountDatabase accounts(path, 5);
        const auto account = accounts.accountForAccessToken("access", 10);
        QVERIFY(account);
        QCOMPARE(account->email, QStringLiteral("ana@example.com"));
        QVERIFY(!accounts.refresh("spent", 10));
        QVERIFY(accounts.refresh("fresh", 10));
        accounts.signOut(account->session); // the old access token's own sign-in
        QVERIFY(!accounts.accountForAccessToken("access", 10));
    }

    void signInsAreLimited() {
        Cloud cloud({.signInsPerAddress = 3});
        for (int i = 0; i < 3; ++i)
            QCOMPARE(cloud.raw->Post("/signin", cloud.form("email=ana%40example.com"), formType)->status, 302);
        QCOMPARE(cloud.raw->Post("/signin", cloud.form("email=ana%40example.com"), formType)->status, 429);
        QCOMPARE(cloud.raw->Post("/signin", cloud.form("email=bob%40example.com"), formType)->status, 302);
    }

    // Signing out ends the session at the server: neither of its tokens works any more.
    void logoutEndsTheSession() {
        Cloud cloud;
        const StoredSession session = cloud.signIn();
        const StoredSession other = cloud.signIn("ana@example.com"); // another device of the same account
        cloud.sessions.save(session);
        runTask(cloud.auth->revokeSession(), 20000);
        QCOMPARE(cloud.raw->Get("/v1/me", cloud.bearer(session.accessToken))->status, 401);
        const std::string spent = "{\"refresh_token\":\"" + session.refreshToken.toStdString() + "\"}";
        QCOMPARE(cloud.raw->Post("/auth/v1/token?grant_type=refresh_token", spent, "application/json")->status, 400);
        QCOMPARE(cloud.raw->Get("/v1/me", cloud.bearer(other.accessToken))->status, 200);

        cloud.server->stop(); // nobody to tell: the revocation fails, and says so
        bool failed = false;
        try {
            runTask(cloud.auth->revokeSession(), 20000);
        } catch (const AuthError&) {
            failed = true;
        }
        QVERIFY(failed);
    }
};

QTEST_GUILESS_MAIN(DevCloudTrustTest)
#include "tst_devcloudtrust.moc"
