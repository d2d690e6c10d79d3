/*
 * Tests the sign-in path from several sides. Callback parsing turns a custom-scheme URL into a
 * StoredSession, and the URL builder opens the sign-in page with an email and a fresh random
 * state. SignInAttempts lets a callback carrying such a state through once, and SignInCallbackGate
 * saves vouched callbacks at once but otherwise looks up the account's email and asks the user
 * first. GateFixture replaces the gate's three actions with recorders, and its confirm action
 * waits on a Completion the test completes, so a test can inspect the gate while a question is
 * open. A ManualClock drives time, and a last test covers DevAuthService over the plain token
 * file.
 */
#include "core/auth/AuthError.h"
#include "core/auth/AuthURLHandler.h"
#include "core/auth/DevAuthService.h"
#include "core/auth/KeychainManager.h"
#include "core/auth/SignInAttempts.h"
#include "core/auth/SignInCallbackGate.h"
#include "core/auth/SignInURLBuilder.h"
#include "core/support/Completion.h"
#include "core/system/Workspace.h"
#include "support/FakeDesktop.h"
#include "support/InMemoryBundleInfo.h"
#include "support/ManualClock.h"
#include "support/TaskRunner.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace parlanote;
using namespace parlanote::test;

namespace {
// now and t are the same instant, one as a QDateTime for parseCallback and one as seconds for
// building expected expiries.
const QDateTime now = QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC);
constexpr double t = 1767225600;

// A callback carrying both tokens but no state or expiry; tests append whatever they vary.
const QString callbackBase = QStringLiteral("parlanote-auth://auth/callback?access_token=a&refresh_token=r");

// A gate whose look-up and question the test answers; it records what was saved.
struct GateFixture {
    ManualClock clock;
    SignInAttempts attempts{clock};
    QString accountEmail = QStringLiteral("ada@example.com"); // empty: the look-up fails
    QStringList fetchedWith;
    QStringList asked;
    // confirm waits on this, so a question stays open until answer_ completes it.
    Completion answered;
    bool answer = false;
    QList<StoredSession> saved;
    // Declared after attempts and the recording members, so everything the gate and its actions
    // use exists when it is built.
    SignInCallbackGate gate{attempts, actions()};

    SignInCallbackGate::Actions actions() {
        SignInCallbackGate::Actions a;
        // Records each token it is asked about; the throw models a failed look-up, which the gate
        // has to treat as an unknown account.
        a.fetchEmail = [this](QString token) -> QCoro::Task<QString> {
            fetchedWith << token;
            if (accountEmail.isEmpty())
                throw std::runtime_error("401");
            co_return accountEmail;
        };
        a.confirm = [this](QString email) -> QCoro::Task<bool> {
            asked << email;
            co_await answered.wait();
            co_return answer;
        };
        a.save = [this](const StoredSession& session) { saved << session; };
        return a;
    }
    QString stateOfNewPage() {
        // Starts an attempt for a page URL and returns the state that attempts added to its query.
        return QUrlQuery(attempts.begin(QUrl("https://x.example/signin?email=a%40b.c"))).queryItemValue("state");
    }
    // The answer is set before completing, because confirm reads it only after the wait ends;
    // processEvents lets the resumed coroutine reach its save before the test checks.
    void answer_(bool yes) {
        answer = yes;
        answered.complete();
        QCoreApplication::processEvents();
    }
};

} // namespace

class SignInTest : public QObject {
    Q_OBJECT

private slots:
    void callbackURLs_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("expiresAt");
        const QString base = "parlanote-auth://auth/callback?access_token=a&refresh_token=r";
        // An expiry in the future up to exactly 86400 s ahead is kept as given, fractions
        // included; one further ahead, at or before now, malformed or absent falls back to now +
        // 3600.
        QTest::newRow("valid, 600 s ahead") << base + "&expires_at=1767226200" << true << t + 600;
        QTest::newRow("fractional") << base + "&expires_at=1767226200.5" << true << t + 600.5;
        QTest::newRow("exactly a day ahead") << base + "&expires_at=1767312000" << true << t + 86400;
        QTest::newRow("90000 s ahead") << base + "&expires_at=1767315600" << true << t + 3600;
        QTest::newRow("now") << base + "&expires_at=1767225600" << true << t + 3600;
        QTest::newRow("past") << base + "&expires_at=1000" << true << t + 3600;
        QTest::newRow("trailing letter") << base + "&expires_at=1767226200x" << true << t + 3600;
        QTest::newRow("leading blank") << base + "&expires_at=%201767226200" << true << t + 3600;
        QTest::newRow("no expiry") << base << true << t + 3600;
        // When a key repeats, the last valued item wins: access_token goes from x to a, and the
        // trailing valueless access_token does not replace a.
        QTest::newRow("last value wins") << "parlanote-auth://auth/callback?access_token=x&refresh_token=r"
                                            "&access_token=a&access_token"
                                         << true << t + 3600;
        // The refresh token is required; an empty or valueless one rejects the whole callback.
        QTest::newRow("empty refresh token")
            << "parlanote-auth://auth/callback?access_token=a&refresh_token=" << false << 0.0;
        QTest::newRow("valueless refresh token")
            << "parlanote-auth://auth/callback?access_token=a&refresh_token" << false << 0.0;
        // Scheme, host and path must match exactly, so another host, a trailing slash or a missing
        // query is rejected.
        QTest::newRow("another host") << "parlanote-auth://login/callback?access_token=a&refresh_token=r" << false
                                      << 0.0;
        QTest::newRow("trailing slash") << "parlanote-auth://auth/callback/?access_token=a&refresh_token=r" << false
                                        << 0.0;
        QTest::newRow("another scheme") << "parlanote://auth/callback?access_token=a&refresh_token=r" << false << 0.0;
        QTest::newRow("no query") << "parlanote-auth://auth/callback" << false << 0.0;
        // Tokens are data, never header text.
        QTest::newRow("line break in the token")
            << "parlanote-auth://auth/callback?access_token=x%0D%0AX-Injected:%201&refresh_token=r" << false << 0.0;
        // A blank inside a token rejects the callback too, not only CR/LF.
        QTest::newRow("blank in the token")
            << "parlanote-auth://auth/callback?access_token=a&refresh_token=r%20r" << false << 0.0;
    }

    void callbackURLs() {
        QFETCH(QString, url);
        QFETCH(bool, valid);
        QFETCH(double, expiresAt);
        const auto session = AuthURLHandler::parseCallback(QUrl(url), now);
        QCOMPARE(session.has_value(), valid);
        // Every valid row expects the tokens a and r; only the expiry varies.
        if (valid)
            QCOMPARE(*session, (StoredSession{"a", "r", expiresAt}));
    }

    void schemeIsMatchedAsWritten() {
        const QString url = "parlanote-auth://auth/callback?access_token=a&refresh_token=r";
        QVERIFY(AuthURLHandler::parseCallback(url, now));
        // The scheme must match in the case it is written, so the upper-case form is rejected.
        QVERIFY(!AuthURLHandler::parseCallback(QString(url).replace("parlanote-auth", "PARLANOTE-AUTH"), now));
    }

    void percentEncodedTokensAreDecoded() {
        const auto session = AuthURLHandler::parseCallback(
            QUrl("parlanote-auth://auth/callback?access_token=a%2Bb%3D&refresh_token=r"), now);
        // Percent escapes are decoded once, so %2B becomes + and not a space.
        QCOMPARE(session->accessToken, QStringLiteral("a+b="));
    }

    void appendingEmail_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("url");
        // The email is trimmed, appended after the existing query items and fully encoded with @
        // and + escaped; blank-only input leaves the URL as it was.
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
        ManualClock clock;
        SignInAttempts attempts(clock);
        // First with no webAuthURL, then with an empty one: neither call opens a page.
        SignInURLBuilder::open(bundle, workspace, attempts);
        bundle.set(BundleInfo::webAuthURL, "");
        SignInURLBuilder::open(bundle, workspace, attempts);
        QVERIFY(workspace.opened.isEmpty());

        bundle.set(BundleInfo::webAuthURL, "http://127.0.0.1:8000/signin");
        SignInURLBuilder::open(bundle, workspace, attempts);
        SignInURLBuilder::open(bundle, workspace, attempts, " ada@example.com ");
        QCOMPARE(workspace.opened.size(), 2);
        const QUrl plain = workspace.opened[0];
        QCOMPARE(plain.adjusted(QUrl::RemoveQuery), QUrl("http://127.0.0.1:8000/signin"));
        const QString state = QUrlQuery(plain).queryItemValue("state");
        // The state is 22 characters from the URL-safe base64 alphabet.
        QVERIFY2(QRegularExpression("^[A-Za-z0-9_-]{22}$").match(state).hasMatch(), qPrintable(state));
        // The email, passed with surrounding blanks, arrives trimmed.
        QCOMPARE(QUrlQuery(workspace.opened[1]).queryItemValue("email", QUrl::FullyDecoded), "ada@example.com");
        QVERIFY(QUrlQuery(workspace.opened[1]).queryItemValue("state") != state); // a fresh one each time
    }

    // A page this application opened vouches for its callback for 15 minutes, once.
    void attemptsVouchForTheirOwnCallbacks_data() {
        QTest::addColumn<int>("minutesLater");
        QTest::addColumn<QString>("returned"); // "own", "other", "none" or "reused"
        QTest::addColumn<bool>("vouched");
        QTest::newRow("own, at once") << 0 << "own" << true;
        QTest::newRow("own, 15 min") << 15 << "own" << true;
        // The window is inclusive: 15 minutes later still vouches, 16 does not.
        QTest::newRow("own, 16 min") << 16 << "own" << false;
        QTest::newRow("another state") << 0 << "other" << false;
        QTest::newRow("no state") << 0 << "none" << false;
        QTest::newRow("own, second time") << 0 << "reused" << false;
    }

    void attemptsVouchForTheirOwnCallbacks() {
        QFETCH(int, minutesLater);
        QFETCH(QString, returned);
        QFETCH(bool, vouched);
        GateFixture f;
        const QString state = f.stateOfNewPage();
        f.clock.advance(std::chrono::minutes(minutesLater));
        // For the reused row this first check has to succeed and spend the state, so the compared
        // call is the second one.
        if (returned == "reused")
            QVERIFY(f.attempts.vouchesFor(state));
        // "other" prefixes one character so the state is close to the real one but not equal;
        // "none" passes no state at all.
        const std::optional<QString> back = returned == "none"    ? std::nullopt
                                            : returned == "other" ? std::optional<QString>("x" + state)
                                                                  : std::optional<QString>(state);
        QCOMPARE(f.attempts.vouchesFor(back), vouched);
    }

    void callbackOfOurOwnPageIsSavedAtOnce() {
        GateFixture f;
        // A vouched callback is saved at once, with no look-up and no question; handle returns
        // true for a well-formed callback even when it is later dropped, as the following tests
        // show.
        QVERIFY(f.gate.handle(callbackBase + "&state=" + f.stateOfNewPage()));
        QCOMPARE(f.saved.size(), 1);
        QVERIFY(f.asked.isEmpty());
        QVERIFY(f.fetchedWith.isEmpty());
    }

    // Any other callback names its account and waits for the user's word.
    void otherCallbacksWaitForTheUser_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("answer");
        QTest::newRow("no state, yes") << "" << true;
        QTest::newRow("no state, no") << "" << false;
        QTest::newRow("wrong state, yes") << "&state=forged" << true;
        QTest::newRow("wrong state, no") << "&state=forged" << false;
    }

    void otherCallbacksWaitForTheUser() {
        QFETCH(QString, suffix);
        QFETCH(bool, answer);
        GateFixture f;
        f.stateOfNewPage(); // a sign-in in progress does not vouch for a callback that lacks its state
        QVERIFY(f.gate.handle(callbackBase + suffix));
        // processEvents lets the gate's coroutine run the look-up and reach the question, where it
        // waits on answered.
        QCoreApplication::processEvents();
        QCOMPARE(f.fetchedWith, QStringList{"a"});
        QCOMPARE(f.asked, QStringList{"ada@example.com"});
        QCOMPARE(SignInCallbackGate::question("ada@example.com"), "Sign in as ada@example.com?");
        QVERIFY(f.saved.isEmpty());
        // A second callback during an open question is accepted by handle but discarded: no second
        // question is asked, and a later save holds token a, not b.
        QVERIFY(f.gate.handle(callbackBase + "&access_token=b")); // while asking: dropped
        QCOMPARE(f.asked.size(), 1);

        f.answer_(answer);
        QCOMPARE(f.saved.size(), answer ? 1 : 0);
        if (answer)
            QCOMPARE(f.saved.first().accessToken, "a");
        // Whatever the answer, the gate is no longer asking and can take the next callback.
        QVERIFY(!f.gate.asking());
    }

    void callbackOfAnUnknownAccountIsDropped() {
        GateFixture f;
        // An empty email makes the fake look-up throw, so the gate drops the callback without
        // asking anyone.
        f.accountEmail.clear();
        QVERIFY(f.gate.handle(callbackBase));
        QCoreApplication::processEvents();
        QVERIFY(f.asked.isEmpty());
        QVERIFY(f.saved.isEmpty());
        // The upper-case scheme is not a callback at all, so handle returns false.
        QVERIFY(!f.gate.handle("PARLANOTE-AUTH://auth/callback?access_token=a&refresh_token=r"));
    }

    // An address cannot pass for another: hidden characters are written out, long ones are cut to a line,
    // and the gate asks nobody about an address that hides characters.
    void addressesShowWhatTheyAre_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "ada@example.com"
                               << "ada@example.com";
        QTest::newRow("right-to-left override")
            << QString::fromUtf8("\u202Emoc.elpmaxe@ada") << "[U+202E]moc.elpmaxe@ada";
        QTest::newRow("line breaks") << "ada@example.com\n\nmallory@evil.example"
                                     << "ada@example.com[U+000A][U+000A]mallory@evil.example";
        QTest::newRow("zero width") << QString::fromUtf8("ad\u200Ba@example.com") << "ad[U+200B]a@example.com";
        // A 112-character address is cut to its first 31 characters, an ellipsis and its last 31,
        // giving 63 characters on one line.
        QTest::newRow("long") << QString(100, u'a') + "@example.com"
                              << QString(31, u'a') + QChar(0x2026) + QString(19, u'a') + "@example.com";
    }

    void addressesShowWhatTheyAre() {
        QFETCH(QString, email);
        QFETCH(QString, shown);
        QCOMPARE(SignInCallbackGate::shownAddress(email), shown);
        QVERIFY(!SignInCallbackGate::question(email).contains(u'\n'));

        GateFixture f;
        f.accountEmail = email;
        QVERIFY(f.gate.handle(callbackBase));
        QCoreApplication::processEvents();
        // hides is true exactly for the rows whose shown form contains an escape; for those the
        // gate asks nobody.
        const bool hides = email.contains("[U+") || shown.contains("[U+");
        QCOMPARE(f.asked.size(), hides ? 0 : 1);
        // Answering no closes the question, so the gate is free for the check below.
        if (!hides)
            f.answer_(false);
        QVERIFY(!f.gate.asking());
    }

    // A question that fails (no display, a dialog torn down) leaves the gate free for the next callback.
    void aFailedQuestionFreesTheGate() {
        GateFixture f;
        SignInCallbackGate::Actions actions = f.actions();
        actions.confirm = [](QString) -> QCoro::Task<bool> {
            throw std::runtime_error("no display");
            // The unreachable co_return makes the lambda a coroutine, so the exception is raised
            // inside the task and not when confirm is called.
            co_return true;
        };
        // A separate gate built with the failing confirm; the fixture's own gate stays unused
        // here.
        SignInCallbackGate gate(f.attempts, std::move(actions));
        QVERIFY(gate.handle(callbackBase));
        QCoreApplication::processEvents();
        QVERIFY(!gate.asking());
        QVERIFY(f.saved.isEmpty());
    }

    void devAuthServiceUsesTheTokenFile() {
        QTemporaryDir folder;
        KeychainManager store(folder.path());
        DevAuthService service(store);
        // With no token file there is no session, and both token calls throw AuthError.
        QVERIFY(!service.hasSession());
        QVERIFY_THROWS_EXCEPTION(AuthError, runTask(service.currentToken()));
        QVERIFY_THROWS_EXCEPTION(AuthError, runTask(service.refreshToken()));

        QFile file(store.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("dev-token\n");
        file.close();
        QVERIFY(service.hasSession());
        // The trailing newline written to the file is trimmed from the token.
        QCOMPARE(runTask(service.currentToken()), QStringLiteral("dev-token"));
        // Refresh succeeds once a token exists; signOut then deletes the file, which ends the
        // session.
        runTask(service.refreshToken());
        service.signOut();
        QVERIFY(!file.exists());
        QVERIFY(!service.hasSession());
    }
};

QTEST_GUILESS_MAIN(SignInTest)
#include "tst_signin.moc"
