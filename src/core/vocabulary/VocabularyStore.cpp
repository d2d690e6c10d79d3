/*
 * Keeps the user's vocabulary as a list of entries saved as a compact JSON array under one
 * preferences key, and fills in each word's variants through an expansion client. add validates
 * and prepends a pending entry, saves and signals, then asks the client; update marks the answered
 * word done. bootstrap sets the client and retries entries still pending from earlier runs;
 * forgetClient drops it so later requests stop. Every change saves the whole list and emits
 * entriesChanged.
 */
#include "core/vocabulary/VocabularyStore.h"

#include "core/support/Detached.h"
#include "core/support/Error.h"
#include "core/system/UserDefaults.h"
#include "core/vocabulary/VocabularyExpanding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <memory>

namespace parlanote {

namespace {

std::optional<VocabularyEntry> decodeEntry(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue canonical = object.value(QStringLiteral("canonical"));
    const QJsonValue variants = object.value(QStringLiteral("variants"));
    // An unknown or absent status text makes the entry unreadable rather than defaulting to
    // pending.
    const auto status = fromRawValue<VocabularyEntry::ExpandStatus>(object.value(QStringLiteral("status")).toString());
    if (!canonical.isString() || !variants.isArray() || !status)
        return std::nullopt;
    VocabularyEntry entry{canonical.toString(), {}, *status};
    for (const QJsonValue& variant : variants.toArray()) {
        if (!variant.isString())
            return std::nullopt;
        entry.variants.append(variant.toString());
    }
    return entry;
}

QJsonObject encodeEntry(const VocabularyEntry& entry) {
    return {{QStringLiteral("canonical"), entry.canonical},
            {QStringLiteral("variants"), QJsonArray::fromStringList(entry.variants)},
            {QStringLiteral("status"), rawValue(entry.status)}};
}

} // namespace

VocabularyStore::VocabularyStore(UserDefaults& userDefaults, QObject* parent)
    : QObject(parent)
    , m_userDefaults(userDefaults) {
    load();
}

// One malformed entry spoils the whole array: the vocabulary then starts empty.
void VocabularyStore::load() {
    const auto stored = m_userDefaults.bytes(storeKey);
    // A missing key, or a value stored under another type, leaves the vocabulary empty.
    if (!stored.hasValue())
        return;
    const QJsonDocument document = QJsonDocument::fromJson(stored.value());
    if (!document.isArray())
        return;
    QList<VocabularyEntry> entries;
    for (const QJsonValue& value : document.array()) {
        const auto entry = decodeEntry(value);
        if (!entry)
            return;
        entries.append(*entry);
    }
    m_entries = entries;
}

void VocabularyStore::persist() {
    QJsonArray array;
    for (const VocabularyEntry& entry : m_entries)
        array.append(encodeEntry(entry));
    m_userDefaults.setBytes(storeKey, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void VocabularyStore::bootstrap(VocabularyExpanding* client) {
    m_client = client;
    // Detached, so bootstrap returns without waiting for the retries.
    startDetached(retryPendingEntries(), LogCategory::Vocabulary, QStringLiteral("vocabulary_retry"));
}

QCoro::Task<std::optional<VocabularyError>> VocabularyStore::add(QString canonical) {
    const auto validated = VocabularyInputValidator::validate(canonical, m_entries);
    // A refused word changes nothing and is reported without any network request.
    if (const auto* error = std::get_if<VocabularyError>(&validated))
        co_return *error;
    const QString word = std::get<QString>(validated);
    // Prepended, so the newest word comes first; saved as pending before the request, so a failed
    // or unanswered expansion is retried at the next bootstrap.
    m_entries.prepend(VocabularyEntry{word, {}, VocabularyEntry::ExpandStatus::pending});
    persist();
    emit entriesChanged();

    if (VocabularyExpanding* client = m_client) {
        // The store may be destroyed while expand is awaited; the QPointer guards every member
        // access after the await.
        QPointer<VocabularyStore> self(this);
        try {
            const VocabularyExpandResponse response = co_await client->expand(word);
            if (self)
                update(word, response.variants);
        } catch (const std::exception& error) {
            if (self)
                m_log.error(QStringLiteral("vocabulary_expand_failed error=%1").arg(typeNameOf(error)));
        }
    }
    // An expansion failure still returns no error: the word was added and stays pending.
    co_return std::nullopt;
}

void VocabularyStore::forgetClient(VocabularyExpanding* client) {
    if (m_client == client)
        m_client = nullptr;
}

// The client is looked up before each word: it may have gone away while the last one was asked.
QCoro::Task<void> VocabularyStore::retryPendingEntries() {
    if (!m_client)
        co_return;
    // Words are copied first, so changes made during the awaits do not disturb this loop; a word
    // removed meanwhile is still asked for, but update then finds nothing.
    QStringList pending;
    for (const VocabularyEntry& entry : m_entries) {
        if (entry.status == VocabularyEntry::ExpandStatus::pending)
            pending.append(entry.canonical);
    }
    QPointer<VocabularyStore> self(this);
    for (const QString& word : pending) {
        VocabularyExpanding* client = m_client;
        if (!client)
            co_return;
        try {
            const VocabularyExpandResponse response = co_await client->expand(word);
            if (!self)
                co_return;
            update(word, response.variants);
        } catch (const std::exception& error) {
            if (!self)
                co_return;
            m_log.error(QStringLiteral("vocabulary_retry_failed error=%1").arg(typeNameOf(error)));
        }
    }
}

// Answers are matched by the word asked for; a word removed meanwhile stays removed.
void VocabularyStore::update(const QString& canonical, const QStringList& variants) {
    // Matched by exact text; the first entry with that text gets the answer.
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const VocabularyEntry& entry) { return entry.canonical == canonical; });
    if (it == m_entries.end())
        return;
    it->variants = variants;
    it->status = VocabularyEntry::ExpandStatus::done;
    persist();
    emit entriesChanged();
}

void VocabularyStore::remove(const QString& canonical) {
    // Removes every entry with exactly this text, and saves and signals even when none matched.
    m_entries.removeIf([&](const VocabularyEntry& entry) { return entry.canonical == canonical; });
    persist();
    emit entriesChanged();
}

std::optional<VocabularySnapshot> VocabularyStore::snapshot() const {
    // An empty vocabulary gives nothing instead of an empty map.
    if (m_entries.isEmpty())
        return std::nullopt;
    VocabularySnapshot words;
    for (const VocabularyEntry& entry : m_entries)
        words.insert(entry.canonical, entry.variants);
    return words;
}

} // namespace parlanote
