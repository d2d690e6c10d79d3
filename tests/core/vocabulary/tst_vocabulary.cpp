/*
 * Tests the vocabulary feature. VocabularyInputValidator trims a word and checks it against
 * length, word-count and duplicate rules, and turns each error into a hint. VocabularyStore adds
 * words, has an expander fill in their variants, and persists entries as JSON under
 * "vocabulary.entries" in user defaults, where a later store reads them back. VocabularyClient
 * sends one word to the HTTP API and maps bad replies to VocabularyClientError. FakeExpander,
 * ManualClock, FakeHttpTransport, FakeAuthService and InMemoryUserDefaults let each test decide
 * delays, replies and connectivity.
 */
#include "core/cloud/ApiClientError.h"
#include "core/support/TransportError.h"
#include "core/vocabulary/VocabularyClient.h"
#include "core/vocabulary/VocabularyStore.h"
#include "support/CapturingLogSink.h"
#include "support/FakeAuthService.h"
#include "support/FakeHttpTransport.h"
#include "support/InMemoryUserDefaults.h"
#include "support/ManualClock.h"
#include "support/TaskRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace parlanote;
using namespace parlanote::test;
using namespace std::chrono_literals;
using Reply = FakeHttpTransport::Reply;
using Status = VocabularyEntry::ExpandStatus;

namespace {

// Expands a word after a delay on the clock, or fails while "offline".
class FakeExpander final : public VocabularyExpanding {
public:
    explicit FakeExpander(Clock& clock)
        : m_clock(clock) {}
    // Every request is recorded in asked before the sleep. The offline check comes after the
    // sleep, so a cancelled sleep throws before any offline error. The single variant is the
    // lowercased word plus "s", so "Anna" gives "annas".
    QCoro::Task<VocabularyExpandResponse> expand(QString canonical, CancelToken token = {}) override {
        asked << canonical;
        co_await m_clock.sleep(delay, token);
        if (offline)
            throw TransportError("not_connected_to_internet");
        co_return VocabularyExpandResponse{canonical, {canonical.toLower() + "s"}};
    }
    // Time the answer waits on the manual clock. A nonzero value keeps an expansion in flight
    // until the test advances the clock.
    Duration delay{0};
    bool offline = false;
    // Holds every word asked for, so tests can count retries.
    QStringList asked;

private:
    Clock& m_clock;
};

// Returns canonical words in the order the store lists its entries.
QStringList canonicals(const VocabularyStore& store) {
    QStringList words;
    for (const VocabularyEntry& entry : store.entries())
        words << entry.canonical;
    return words;
}

template <typename T>
VocabularyClientError clientErrorOf(TaskProbe<T>& probe) {
    return thrownOr(probe, VocabularyClientError::transport("no VocabularyClientError thrown"));
}

} // namespace

class VocabularyTest : public QObject {
    Q_OBJECT

private slots:
    void validator_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("result"); // the trimmed word, or the error's name
        // The 40-character rows show 40 is allowed and 41 is not. The accented row is 80 UTF-16
        // code units (e plus a combining accent, 40 times) yet passes, so code units are not what
        // is counted. A double space still makes four words, a tab does not separate words, and
        // the duplicate check ignores case.
        QTest::newRow("trimmed") << "  Parlanote \n"
                                 << "Parlanote";
        QTest::newRow("only spaces") << "    "
                                     << "empty";
        QTest::newRow("40 characters") << QString(40, 'a') << QString(40, 'a');
        QTest::newRow("41 characters") << QString(41, 'a') << "tooLong";
        QTest::newRow("40 accented letters") << QString("e\u0301").repeated(40) << QString("e\u0301").repeated(40);
        QTest::newRow("four words") << "one two  three four"
                                    << "one two  three four";
        QTest::newRow("five words") << "one two three four five"
                                    << "tooManyWords";
        QTest::newRow("tab is no separator") << "a\tb c d e"
                                             << "a\tb c d e";
        QTest::newRow("duplicate in other case") << "KUBERNETES"
                                                 << "duplicate";
    }

    void validator() {
        QFETCH(QString, input);
        QFETCH(QString, result);
        // Every row is validated against this one existing word, which is what the duplicate row
        // collides with.
        const QList<VocabularyEntry> existing{{"Kubernetes", {}, Status::done}};
        const auto validated = VocabularyInputValidator::validate(input, existing);
        // This list is indexed by the error's integer value, so it must follow the order of
        // VocabularyError's values.
        const QStringList names{"empty", "tooLong", "tooManyWords", "duplicate"};
        if (const auto* error = std::get_if<VocabularyError>(&validated))
            QCOMPARE(names.at(int(*error)), result);
        else
            QCOMPARE(std::get<QString>(validated), result);
    }

    void hints() {
        // An empty word has no hint, while the other errors each have one.
        QCOMPARE(VocabularyInputValidator::hint(VocabularyError::empty), std::nullopt);
        QCOMPARE(*VocabularyInputValidator::hint(VocabularyError::tooLong),
                 QStringLiteral("Too long — max 40 characters"));
        QCOMPARE(*VocabularyInputValidator::hint(VocabularyError::tooManyWords),
                 QStringLiteral("Too many words — max 4 words"));
        QCOMPARE(*VocabularyInputValidator::hint(VocabularyError::duplicate),
                 QStringLiteral("Already in your vocabulary"));
    }

    void addedWordsAreExpandedAndPersisted() {
        ManualClock clock;
        FakeExpander expander(clock);
        InMemoryUserDefaults defaults;
        VocabularyStore store(defaults);
        store.bootstrap(&expander);
        // add() returns nullopt on success and the error otherwise. " Zoë " is stored trimmed, and
        // "anna" is rejected as a duplicate of "Anna".
        QCOMPARE(runTask(store.add(" Zoë ")), std::nullopt);
        QCOMPARE(runTask(store.add("Anna")), std::nullopt);
        QCOMPARE(runTask(store.add("anna")), std::optional(VocabularyError::duplicate));

        // Anna is listed before Zoë although it was added after.
        QCOMPARE(canonicals(store), (QStringList{"Anna", "Zoë"}));
        QCOMPARE(store.snapshot(), std::optional(VocabularySnapshot{{"Anna", {"annas"}}, {"Zoë", {"zoës"}}}));
        // The stored JSON keeps canonical, variants and status for each entry. A fresh store built
        // on the same defaults reads the words back.
        const QJsonArray stored = QJsonDocument::fromJson(defaults.bytes("vocabulary.entries").value()).array();
        QCOMPARE(stored.at(0).toObject(),
                 (QJsonObject{{"canonical", "Anna"}, {"variants", QJsonArray{"annas"}}, {"status", "done"}}));
        QCOMPARE(canonicals(VocabularyStore(defaults)), (QStringList{"Anna", "Zoë"}));
    }

    void offlineWordStaysPendingAndIsRetriedAtNextLaunch() {
        ManualClock clock;
        FakeExpander expander(clock);
        // With the expander offline, add() still succeeds. The word stays pending with no
        // variants, and the failure is logged with its error type.
        expander.offline = true;
        InMemoryUserDefaults defaults;
        CapturingLogSink log;
        {
            VocabularyStore store(defaults);
            store.bootstrap(&expander);
            QCOMPARE(runTask(store.add("Parlanote")), std::nullopt);
            QCOMPARE(store.entries().at(0).status, Status::pending);
            QCOMPARE(store.snapshot(), std::optional(VocabularySnapshot{{"Parlanote", {}}}));
            QVERIFY(log.messages("vocabulary").contains("vocabulary_expand_failed error=TransportError"));
        }
        // A new store over the same defaults, with the expander back online, retries the pending
        // word on bootstrap, so the word is asked for twice.
        expander.offline = false;
        VocabularyStore relaunched(defaults);
        relaunched.bootstrap(&expander);
        QCOMPARE(relaunched.entries().at(0).status, Status::done);
        QCOMPARE(expander.asked, (QStringList{"Parlanote", "Parlanote"}));
    }

    void wordRemovedDuringItsExpansionStaysRemoved() {
        ManualClock clock;
        FakeExpander expander(clock);
        // The 1 s delay keeps the expansion in flight while remove() runs. When it completes, the
        // word must not come back in memory or in storage, and an empty store gives a nullopt
        // snapshot.
        expander.delay = 1s;
        InMemoryUserDefaults defaults;
        VocabularyStore store(defaults);
        store.bootstrap(&expander);
        TaskProbe<std::optional<VocabularyError>> adding(store.add("Zoë"));
        store.remove("Zoë");
        clock.advance(1s);
        QVERIFY(adding.isDone());
        QVERIFY(store.entries().isEmpty());
        QCOMPARE(store.snapshot(), std::nullopt);
        QCOMPARE(QJsonDocument::fromJson(defaults.bytes("vocabulary.entries").value()).array(), QJsonArray());
    }

    void malformedStoredEntryEmptiesTheList() {
        InMemoryUserDefaults defaults;
        // The second entry lacks "status". One malformed entry discards the whole list, and the
        // stored bytes are left as they were.
        const QByteArray stored =
            R"([{"canonical":"a","variants":[],"status":"done"},{"canonical":"b","variants":[]}])";
        defaults.setBytes("vocabulary.entries", stored);
        VocabularyStore store(defaults);
        QVERIFY(store.entries().isEmpty());
        QCOMPARE(defaults.bytes("vocabulary.entries").value(), stored); // nothing written back
    }

    void clientSendsTheWord() {
        ManualClock clock;
        FakeHttpTransport transport(&clock);
        FakeAuthService auth;
        VocabularyClient client([] { return QUrl("https://api.example.com"); }, auth, transport);
        transport.enqueue(Reply::status(200, R"({"canonical":"Zoë","variants":["Zoe","Zoey"]})"));
        // The request goes to /v1/vocabulary/expand under the given base URL, with a 30 s timeout
        // and a JSON body holding only the word.
        QCOMPARE(runTask(client.expand("Zoë")), (VocabularyExpandResponse{"Zoë", {"Zoe", "Zoey"}}));
        const HttpRequest& request = transport.requests().at(0);
        QCOMPARE(request.url, QUrl("https://api.example.com/v1/vocabulary/expand"));
        QCOMPARE(request.timeout, Duration(30s));
        QCOMPARE(QJsonDocument::fromJson(request.body).object(), (QJsonObject{{"canonical", "Zoë"}}));
    }

    void clientFailures_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("refreshOffline");
        // Each row expects a 204 to be error kind 0 carrying its status, a body missing "variants"
        // to be kind 1 with text and no status, and a 401 whose token refresh fails to be kind 2
        // quoting the refresh error.
        QTest::addColumn<QString>("error"); // kind:text:status
        QTest::newRow("204 is no success") << 204 << QByteArray() << false << "0::204";
        QTest::newRow("no variants") << 200 << QByteArray(R"({"canonical":"x"})") << false
                                     << "1:\"canonical\" or \"variants\" is missing:0";
        QTest::newRow("refresh offline") << 401 << QByteArray() << true
                                         << "2:refresh failed: not_connected_to_internet:0";
    }

    void clientFailures() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, refreshOffline);
        QFETCH(QString, error);
        ManualClock clock;
        FakeHttpTransport transport(&clock);
        FakeAuthService auth;
        if (refreshOffline)
            auth.refreshError = std::make_exception_ptr(TransportError("not_connected_to_internet"));
        VocabularyClient client([] { return QUrl("https://api.example.com"); }, auth, transport);
        transport.enqueue(Reply::status(status, body));
        TaskProbe<VocabularyExpandResponse> probe(client.expand("x"));
        const VocabularyClientError thrown = clientErrorOf(probe);
        // The error's kind, text and status are joined into one string so a single comparison
        // checks all three.
        QCOMPARE(QStringLiteral("%1:%2:%3").arg(int(thrown.kind())).arg(thrown.text()).arg(thrown.status()), error);
    }
};

QTEST_GUILESS_MAIN(VocabularyTest)
#include "tst_vocabulary.moc"
