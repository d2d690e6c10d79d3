// The recent dictations and the kept recordings of failures: the limits on the test clock, what is
// written where (and what is not), and what a restart finds.
#include "core/history/DictationHistory.h"
#include "support/ManualClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace parlanote;
using namespace parlanote::test;
using namespace std::chrono_literals;

namespace {

struct Folders {
    QTemporaryDir recordings;
    QTemporaryDir data;
    ManualClock clock;
    bool keep = false;

    std::unique_ptr<DictationHistory> history() {
        auto result = std::make_unique<DictationHistory>(recordings.path(), historyFile(), clock, [this] { return keep; });
        result->load();
        return result;
    }
    QString historyFile() const { return data.filePath("history.json"); }
    // A fresh recording, as the recorder leaves it.
    QString recording(int n) {
        const QString path = data.filePath(QStringLiteral("parlanote_%1.m4a").arg(n));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("audio");
        return path;
    }
    QStringList keptRecordings() const {
        return QDir(recordings.path()).entryList({"failed_*"}, QDir::Files);
    }
};

} // namespace

class DictationHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void atMostFiveRecordingsAreKept() {
        Folders f;
        auto history = f.history();
        for (int i = 0; i < 7; ++i) {
            history->failed(f.recording(i), std::nullopt, "transcribe", std::nullopt);
            f.clock.advance(1s);
        }
        QCOMPARE(f.keptRecordings().size(), DictationHistory::maxKeptRecordings);
        QCOMPARE(history->entries().size(), 7);
        QVERIFY(history->entries().first().isRetryable());
        QVERIFY(!history->entries().last().isRetryable()); // its recording went
        const QFileInfo kept(history->entries().first().recording);
        QCOMPARE(kept.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    void recordingsOlderThanADayGo() {
        Folders f;
        auto history = f.history();
        history->failed(f.recording(1), std::nullopt, "transcribe", std::nullopt);
        f.clock.advance(23h);
        history->prune();
        QCOMPARE(f.keptRecordings().size(), 1);
        f.clock.advance(2h);
        history->failed(f.recording(2), std::nullopt, "transcribe", std::nullopt);
        QCOMPARE(f.keptRecordings().size(), 1); // only the new one
        QCOMPARE(history->entries().first().recording.isEmpty(), false);
        QCOMPARE(history->entries().last().recording.isEmpty(), true);
    }

    // A transcript holds what was said as much as a recording does: both go after a day.
    void transcriptsOlderThanADayGo() {
        Folders f;
        auto history = f.history();
        history->failed({}, QStringLiteral("said yesterday"), "process", std::nullopt);
        f.clock.advance(25h);
        history->prune();
        QCOMPARE(history->entries().first().transcript, std::nullopt);
        QVERIFY(!history->lastFailure());
        QFile index(f.recordings.filePath(DictationHistory::failedIndexName));
        QVERIFY(index.open(QIODevice::ReadOnly));
        QVERIFY(!index.readAll().contains("said yesterday"));
    }

    void atMostTwentyEntries() {
        Folders f;
        auto history = f.history();
        for (int i = 0; i < 25; ++i)
            history->landed(QString::number(i), DictationJournal::Landing::inserted, std::nullopt);
        QCOMPARE(history->entries().size(), DictationHistory::maxEntries);
        QCOMPARE(history->entries().first().text, QStringLiteral("24"));
    }

    // With the history off, no text is written anywhere; only failures sit beside their recordings.
    void historyOffWritesNoFile() {
        Folders f;
        auto history = f.history();
        history->landed("a private sentence", DictationJournal::Landing::inserted, std::nullopt);
        QVERIFY(!QFile::exists(f.historyFile()));
        QVERIFY(!QFile::exists(f.recordings.filePath(DictationHistory::failedIndexName)));

        f.keep = true;
        history->keepHistoryChanged();
        QVERIFY(QFile::exists(f.historyFile()));
        QCOMPARE(QFileInfo(f.historyFile()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        f.keep = false;
        history->keepHistoryChanged();
        QVERIFY(!QFile::exists(f.historyFile()));
    }

    void clearLeavesNoFile() {
        Folders f;
        f.keep = true;
        auto history = f.history();
        history->landed("one", DictationJournal::Landing::clipboard, std::nullopt);
        history->failed(f.recording(1), std::nullopt, "transcribe", std::nullopt);
        history->clear();
        QVERIFY(history->entries().isEmpty());
        QVERIFY(!QFile::exists(f.historyFile()));
        QCOMPARE(QDir(f.recordings.path()).entryList(QDir::Files), QStringList{});
    }

    // A restart finds the failures (and, when kept, the history); recordings nobody knows of go.
    void restartFindsTheFailures() {
        Folders f;
        f.keep = true;
        {
            auto history = f.history();
            history->landed("landed text", DictationJournal::Landing::inserted, std::nullopt);
            f.clock.advance(1s);
            history->failed(f.recording(1), std::nullopt, "transcribe", std::nullopt);
            f.clock.advance(1s);
            history->failed({}, QStringLiteral("a transcript"), "process", std::nullopt);
        }
        QFile stray(f.recordings.filePath("failed_stray.m4a"));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.close();

        auto history = f.history();
        QCOMPARE(history->entries().size(), 3);
        QCOMPARE(history->lastFailure()->transcript, std::optional<QString>("a transcript"));
        QVERIFY(QFile::exists(history->entries().at(1).recording));
        QCOMPARE(history->entries().last().text, QStringLiteral("landed text"));
        QCOMPARE(f.keptRecordings().size(), 1);
    }

    // A failure is tried again only under the account it was made under; another account sees the
    // transcript (to copy), never an upload of someone else's recording.
    void failuresBelongToTheirAccount() {
        Folders f;
        auto history = f.history();
        history->accountKnown("ann@example.com");
        history->failed(f.recording(1), std::nullopt, "transcribe", std::nullopt);
        QVERIFY(history->lastFailure());

        history->signInEnded();
        QVERIFY(!history->lastFailure());
        history->accountKnown("bob@example.com");
        QVERIFY(!history->lastFailure());
        QVERIFY(!history->canRetry(history->entries().first()));

        auto restarted = f.history(); // the owner is written down
        restarted->accountKnown("ann@example.com");
        QVERIFY(restarted->lastFailure());
        QCOMPARE(restarted->entries().first().account, QStringLiteral("ann@example.com"));
    }

    // Offline from the start, nobody knows the address yet: this sign-in may retry, and its failures become
    // the account's once known; a sign-in that ends first leaves them nobody's.
    void failuresOfAnUnknownAccount() {
        Folders f;
        auto history = f.history();
        history->failed(f.recording(1), std::nullopt, "transcribe", std::nullopt);
        QVERIFY(history->lastFailure());
        history->accountKnown("ann@example.com");
        QCOMPARE(history->entries().first().account, QStringLiteral("ann@example.com"));

        history->signInEnded();
        history->failed({}, QStringLiteral("unknown owner"), "process", std::nullopt);
        history->signInEnded();
        history->accountKnown("ann@example.com");
        QVERIFY(!history->lastFailure());
        QCOMPARE(history->entries().first().account, DictationEntry::unknownAccount);
        QVERIFY(history->canRetry(history->entries().at(1)));
    }

    // A file written before failures had owners: nobody's.
    void olderFailuresAreNobodys() {
        Folders f;
        QFile index(f.recordings.filePath(DictationHistory::failedIndexName));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write(R"([{"id":"a","time":"2026-01-01T00:00:00.000Z","outcome":"failed","failure":"process",)"
                    R"("transcript":"old words"}])"); // the clock's own day
        index.close();
        auto history = f.history();
        history->accountKnown("bob@example.com");
        QCOMPARE(history->entries().size(), 1);
        QVERIFY(!history->lastFailure());
    }
};

QTEST_GUILESS_MAIN(DictationHistoryTest)
#include "tst_dictationhistory.moc"
