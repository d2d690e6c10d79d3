#pragma once

#include "core/history/DictationJournal.h"
#include "core/support/Clock.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <functional>

namespace parlanote {

// One dictation as the user saw it end.
struct DictationEntry {
    enum class Outcome { inserted, clipboard, failed };

    QString id;
    QDateTime time;
    Outcome outcome = Outcome::failed;
    QString text; // what landed; empty for a failure
    // A failure: where it happened, the transcript when transcription had succeeded, and else the kept
    // recording to upload again.
    QString failure;
    std::optional<QString> transcript;
    QString recording;
    // The account a failure was made under: its address; empty while the current sign-in's address is not
    // known yet; unknownAccount when nobody can tell any more (a sign-in that ended first, an older file).
    QString account;
    static inline const QString unknownAccount = QStringLiteral("?");

    bool isRetryable() const { return outcome == Outcome::failed && (transcript || !recording.isEmpty()); }
};

// The recent dictations (at most 20, newest first) and the recordings of the failed ones, so that a failure
// after recording loses nothing: at most 5 recordings are kept, and no recording or transcript of a failure
// is older than 24 hours. The failures' index lives beside the recordings (always, 0600); what landed is
// written to the history file only while the user keeps a history. A failure is tried again only under the
// account it was made under. Main thread.
class DictationHistory : public QObject, public DictationJournal {
    Q_OBJECT

public:
    static constexpr int maxEntries = 20;
    static constexpr int maxKeptRecordings = 5;
    static constexpr auto recordingLifetime = std::chrono::hours(24);
    static inline const QString failedIndexName = QStringLiteral("failed.json");

    DictationHistory(QString recordingsFolder, QString historyFile, Clock& clock, std::function<bool()> keepHistory,
                     QObject* parent = nullptr);

    // Reads what an earlier run kept and applies the limits; recordings nobody knows of go.
    void load();
    const QList<DictationEntry>& entries() const { return m_entries; }
    std::optional<DictationEntry> entry(const QString& id) const;
    // The newest entry when it is a failure that can be tried again under the current account.
    std::optional<DictationEntry> lastFailure() const;
    // A failure with something kept, made under the current account (or under this sign-in).
    bool canRetry(const DictationEntry& entry) const;
    // The signed-in account's address became known: failures of this sign-in are its.
    void accountKnown(const QString& email);
    // Signed out, or another sign-in replaced this one: what this sign-in kept without knowing its account
    // is nobody's now.
    void signInEnded();
    // Removes one entry and its recording.
    void remove(const QString& id);
    // Everything, recordings and files included.
    void clear();
    // Drops what is past the limits (also run after each dictation).
    void prune();
    // The user switched keeping the history on or off: write the file, or remove it.
    void keepHistoryChanged();

    void landed(const QString& text, Landing how, const std::optional<QString>& retryOf) override;
    void failed(const QString& audioPath, const std::optional<QString>& transcript, const QString& operation,
                const std::optional<QString>& retryOf) override;

signals:
    void changed();

private:
    void add(DictationEntry entry);
    void dropRecording(DictationEntry& entry);
    void setAccountOfThisSignIn(const QString& account);
    void save();
    QString failedIndexPath() const;

    QString m_recordingsFolder;
    QString m_historyFile;
    Clock& m_clock;
    std::function<bool()> m_keepHistory;
    QList<DictationEntry> m_entries;
    std::optional<QString> m_account;
};

} // namespace parlanote
