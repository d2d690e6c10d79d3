/*
 * Keeps the recent dictations in memory, newest first, and mirrors them to two JSON files:
 * failures go to an index inside the recordings folder, and landed text goes to the history file
 * only while keepHistory returns true. The journal callbacks landed and failed feed new entries
 * through add, which stamps the time, prepends and prunes; failed also moves the recording into
 * the folder under a "failed_" name built from the entry id. load reads both files back, sorts
 * them by time and deletes recordings no entry points at. Mutating calls end in save, which splits
 * the entries by outcome and rewrites both files, and emit changed for observers.
 */
#include "core/history/DictationHistory.h"

#include "core/support/Logger.h"
#include "core/support/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <algorithm>

namespace parlanote {

namespace {

// Passed to PrivateFile::read as the most bytes taken from either file.
constexpr qint64 maxFileBytes = 1024 * 1024;
// Kept recordings are named with this prefix; fromJson accepts only such names, and load deletes
// only matching files, so other files in the folder are left alone.
const QString recordingPrefix = QStringLiteral("failed_");

QString outcomeName(DictationEntry::Outcome outcome) {
    switch (outcome) {
    case DictationEntry::Outcome::inserted:
        return QStringLiteral("inserted");
    case DictationEntry::Outcome::clipboard:
        return QStringLiteral("clipboard");
    case DictationEntry::Outcome::failed:
        return QStringLiteral("failed");
    }
    Q_UNREACHABLE();
}

QJsonObject toJson(const DictationEntry& entry) {
    // Only the file name of the recording is stored; fromJson joins it back onto the recordings
    // folder at load. An empty recording is written as an empty name.
    QJsonObject object{{"id", entry.id},
                       {"time", entry.time.toString(Qt::ISODateWithMs)},
                       {"outcome", outcomeName(entry.outcome)},
                       {"text", entry.text},
                       {"failure", entry.failure},
                       {"recording", QFileInfo(entry.recording).fileName()},
                       {"account", entry.account}};
    // Written only when present, so a missing key reads back as nullopt and an empty transcript
    // stays distinct from none.
    if (entry.transcript)
        object.insert("transcript", *entry.transcript);
    return object;
}

std::optional<DictationEntry> fromJson(const QJsonObject& object, const QString& recordingsFolder) {
    DictationEntry entry;
    entry.id = object.value("id").toString();
    entry.time = QDateTime::fromString(object.value("time").toString(), Qt::ISODateWithMs);
    const QString outcome = object.value("outcome").toString();
    // Entries without an id or a parseable time are skipped, so the next save leaves them out of
    // the file.
    if (entry.id.isEmpty() || !entry.time.isValid())
        return std::nullopt;
    // An outcome string matching none of the three names leaves the default, failed.
    for (const auto candidate :
         {DictationEntry::Outcome::inserted, DictationEntry::Outcome::clipboard, DictationEntry::Outcome::failed})
        if (outcomeName(candidate) == outcome)
            entry.outcome = candidate;
    entry.text = object.value("text").toString();
    entry.failure = object.value("failure").toString();
    // A file of an older Parlanote does not say whose its failures are.
    entry.account = object.value("account").toString(DictationEntry::unknownAccount);
    if (object.contains("transcript"))
        entry.transcript = object.value("transcript").toString();
    // Only a plain name inside the recordings folder is ever taken from the file.
    const QString name = object.value("recording").toString();
    // "failed_x.wav" is accepted when that file exists; "failed_../x" is refused for its slash.
    // When the file is gone the recording stays empty, so the entry is retryable only through its
    // transcript.
    if (name.startsWith(recordingPrefix) && !name.contains(u'/') && QFile::exists(recordingsFolder + u'/' + name))
        entry.recording = recordingsFolder + u'/' + name;
    return entry;
}

QList<DictationEntry> readEntries(const QString& path, const QString& recordingsFolder) {
    QList<DictationEntry> entries;
    // A missing or unreadable file gives an empty list.
    const auto contents = PrivateFile::read(path, maxFileBytes);
    if (!contents)
        return entries;
    // A document that is not an array reads as an empty array; a non-object element becomes an
    // empty object and fails the id check.
    for (const QJsonValue value : QJsonDocument::fromJson(*contents).array())
        if (const auto entry = fromJson(value.toObject(), recordingsFolder))
            entries << *entry;
    return entries;
}

void writeEntries(const QString& path, const QList<DictationEntry>& entries) {
    // No entries means no file at all rather than an empty array.
    if (entries.isEmpty()) {
        QFile::remove(path);
        return;
    }
    QJsonArray array;
    for (const DictationEntry& entry : entries)
        array << toJson(entry);
    // A write failure is only logged; the entries in memory are unchanged.
    if (const auto error = PrivateFile::write(path, QJsonDocument(array).toJson(QJsonDocument::Compact)))
        Logger(LogCategory::Flow).error(QStringLiteral("history_write_failed step=%1").arg(*error));
}

} // namespace

DictationHistory::DictationHistory(QString recordingsFolder, QString historyFile, Clock& clock,
                                   std::function<bool()> keepHistory, QObject* parent)
    : QObject(parent)
    , m_recordingsFolder(std::move(recordingsFolder))
    , m_historyFile(std::move(historyFile))
    , m_clock(clock)
    , m_keepHistory(std::move(keepHistory)) {}

QString DictationHistory::failedIndexPath() const {
    return m_recordingsFolder + u'/' + failedIndexName;
}

void DictationHistory::load() {
    // Cleared first so a second load does not duplicate entries.
    m_entries.clear();
    if (!m_recordingsFolder.isEmpty())
        m_entries = readEntries(failedIndexPath(), m_recordingsFolder);
    if (m_keepHistory())
        m_entries << readEntries(m_historyFile, m_recordingsFolder);
    // Sorting the merged list from both files newest first is what lastFailure and prune rely on.
    std::sort(m_entries.begin(), m_entries.end(),
              [](const DictationEntry& a, const DictationEntry& b) { return a.time > b.time; });
    // Recordings nobody can retry any more hold what the user said: they go.
    if (!m_recordingsFolder.isEmpty()) {
        QDir folder(m_recordingsFolder);
        // With files failed_a.wav and failed_b.wav and only one entry pointing at failed_a.wav,
        // failed_b.wav is deleted.
        for (const QString& name : folder.entryList({recordingPrefix + u'*'}, QDir::Files)) {
            const QString path = folder.filePath(name);
            if (std::none_of(m_entries.cbegin(), m_entries.cend(),
                             [&](const DictationEntry& entry) { return entry.recording == path; }))
                folder.remove(name);
        }
    }
    // Applies the age and count limits and saves, rewriting both files.
    prune();
}

std::optional<DictationEntry> DictationHistory::entry(const QString& id) const {
    for (const DictationEntry& entry : m_entries)
        if (entry.id == id)
            return entry;
    return std::nullopt;
}

std::optional<DictationEntry> DictationHistory::lastFailure() const {
    // Only the newest entry is considered: a retryable failure behind a newer landed dictation is
    // not returned.
    if (!m_entries.isEmpty() && canRetry(m_entries.first()))
        return m_entries.first();
    return std::nullopt;
}

bool DictationHistory::canRetry(const DictationEntry& entry) const {
    // An empty account marks a failure of this sign-in whose address was not known yet, so it
    // qualifies; otherwise it must match the current address, and with no address known only
    // empty-account failures qualify.
    return entry.isRetryable() && (entry.account.isEmpty() || (m_account && entry.account == *m_account));
}

void DictationHistory::accountKnown(const QString& email) {
    m_account = email;
    setAccountOfThisSignIn(email);
}

void DictationHistory::signInEnded() {
    m_account.reset();
    setAccountOfThisSignIn(DictationEntry::unknownAccount);
}

// Only failures with an empty account are stamped; ones already assigned keep theirs. changed is
// emitted even when nothing was stamped, so observers re-evaluate canRetry for the new account
// state.
void DictationHistory::setAccountOfThisSignIn(const QString& account) {
    bool any = false;
    for (DictationEntry& entry : m_entries) {
        if (entry.outcome == DictationEntry::Outcome::failed && entry.account.isEmpty()) {
            entry.account = account;
            any = true;
        }
    }
    if (any)
        save();
    emit changed();
}

void DictationHistory::remove(const QString& id) {
    // An unknown id changes nothing: no save and no signal.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].id == id) {
            dropRecording(m_entries[i]);
            m_entries.removeAt(i);
            save();
            emit changed();
            return;
        }
    }
}

void DictationHistory::clear() {
    for (DictationEntry& entry : m_entries)
        dropRecording(entry);
    m_entries.clear();
    save();
    QFile::remove(m_historyFile);
    emit changed();
}

void DictationHistory::prune() {
    // With the clock at 12:00, oldest is 12:00 the day before; failures older than that lose
    // transcript and recording.
    const QDateTime oldest = m_clock.wallNow().addSecs(-std::chrono::seconds(recordingLifetime).count());
    int kept = 0;
    // Entries run newest first, so the recording count keeps the newest: with seven recent
    // recordings, the sixth and seventh are deleted.
    for (DictationEntry& entry : m_entries) {
        if (entry.outcome == DictationEntry::Outcome::failed && entry.time < oldest)
            entry.transcript.reset(); // what was said lives a day, transcribed or not
        if (entry.recording.isEmpty())
            continue;
        // Short-circuiting means an expired recording does not use one of the five slots.
        if (entry.time < oldest || ++kept > maxKeptRecordings)
            dropRecording(entry);
    }
    // The oldest entries beyond the maximum go from the end, with their recordings.
    while (m_entries.size() > maxEntries) {
        dropRecording(m_entries.last());
        m_entries.removeLast();
    }
    // Saves even when nothing was dropped, so load and add always rewrite the files.
    save();
}

void DictationHistory::keepHistoryChanged() {
    save();
}

void DictationHistory::landed(const QString& text, Landing how, const std::optional<QString>& retryOf) {
    // A successful retry replaces its failure: remove deletes that entry and its recording, saves
    // and signals before the new entry is added.
    if (retryOf)
        remove(*retryOf);
    DictationEntry entry;
    // Landed entries get their id in add and keep an empty account and recording.
    entry.outcome = how == Landing::inserted ? DictationEntry::Outcome::inserted : DictationEntry::Outcome::clipboard;
    entry.text = text;
    add(std::move(entry));
}

void DictationHistory::failed(const QString& audioPath, const std::optional<QString>& transcript,
                              const QString& operation, const std::optional<QString>& retryOf) {
    // A retry that fails again updates the original entry in place, keeping its id and time; if
    // retryOf names no entry any more, a new one is added below.
    for (DictationEntry& existing : m_entries) {
        if (retryOf && existing.id == *retryOf) {
            existing.failure = operation;
            if (transcript) {
                existing.transcript = transcript;
                dropRecording(existing); // transcribed now: the audio is not needed again
            }
            save();
            emit changed();
            return;
        }
    }
    DictationEntry entry;
    // The id is made here rather than in add so the kept recording's name can carry it.
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.failure = operation;
    entry.transcript = transcript;
    // Empty while the address is unknown; accountKnown or signInEnded fill it in later.
    entry.account = m_account.value_or(QString());
    if (!audioPath.isEmpty()) {
        // For an audioPath ending in rec.wav this gives the recordings folder plus
        // failed_<id>.wav.
        const QString kept = m_recordingsFolder + u'/' + recordingPrefix + entry.id + u'.' + QFileInfo(audioPath).suffix();
        // Without a recordings folder, or when the move fails, the audio is deleted instead and
        // the entry keeps no recording, leaving it retryable only with a transcript.
        if (!m_recordingsFolder.isEmpty() && QFile::rename(audioPath, kept)) {
            // Restricts the kept recording to owner read and write.
            QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner);
            entry.recording = kept;
        } else {
            QFile::remove(audioPath);
            Logger(LogCategory::Flow).error(QStringLiteral("history_recording_not_kept"));
        }
    }
    add(std::move(entry));
}

void DictationHistory::add(DictationEntry entry) {
    if (entry.id.isEmpty())
        entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Always stamped with the clock's current time, overwriting any time the caller set.
    entry.time = m_clock.wallNow();
    // Prepending keeps the newest-first order without sorting again.
    m_entries.prepend(std::move(entry));
    prune();
    emit changed();
}

void DictationHistory::dropRecording(DictationEntry& entry) {
    if (!entry.recording.isEmpty())
        QFile::remove(entry.recording);
    // Cleared even when the removal fails, so the entry no longer counts as having a recording.
    entry.recording.clear();
}

// Failures beside their recordings, always; what landed only while the user keeps a history.
void DictationHistory::save() {
    QList<DictationEntry> failures;
    QList<DictationEntry> landed;
    for (const DictationEntry& entry : m_entries)
        (entry.outcome == DictationEntry::Outcome::failed ? failures : landed) << entry;
    // Without a recordings folder, failures live only in memory.
    if (!m_recordingsFolder.isEmpty())
        writeEntries(failedIndexPath(), failures);
    if (m_keepHistory())
        writeEntries(m_historyFile, landed);
    else
        QFile::remove(m_historyFile);
}

} // namespace parlanote
