/*
 * Serves one session from memory and persists it to the Secret Service through QtKeychain jobs,
 * falling back to a private file. open() reads the keyring once. It then adopts the keyring
 * (moving a file session into it), stays signed out if unlocking is declined, or switches to the
 * file. save() and remove() update the cache at once and hand a Change to queue(). queue() posts
 * one writeBehind() run to the object's thread, which drains the latest change. m_lock guards the
 * cache, the place and the queue state, since callers may be on other threads. settled(),
 * finishWriting() and the destructor all depend on m_writing to know whether changes remain.
 */
#include "platform/linux/SecretServiceSessionStore.h"

#include "core/support/Logger.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <qcoro/qcorodbuspendingcall.h>
#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace parlanote {

namespace {

const Logger authLog(LogCategory::Auth);

struct KeyringAnswer {
    QKeychain::Error error = QKeychain::NoError;
    QByteArray data;
};

// Started only once the finished signal is being awaited: a job may finish as soon as it starts.
QCoro::Task<KeyringAnswer> run(QKeychain::Job* job) {
    // The job is owned by this frame across the await and deleted when the task ends. With
    // auto-delete off, error() and binaryData() stay readable after finished.
    std::unique_ptr<QKeychain::Job> owned(job);
    owned->setAutoDelete(false);
    owned->setKey(SecretServiceSessionStore::entry);
    QMetaObject::invokeMethod(owned.get(), &QKeychain::Job::start, Qt::QueuedConnection);
    co_await qCoro(owned.get(), &QKeychain::Job::finished);
    KeyringAnswer answer;
    answer.error = owned->error();
    // Only read jobs carry data; write and delete answers leave it empty.
    if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(owned.get()))
        answer.data = read->binaryData();
    co_return answer;
}

QCoro::Task<KeyringAnswer> readEntry() {
    auto* job = new QKeychain::ReadPasswordJob(SecretServiceSessionStore::service);
    return run(job);
}

QCoro::Task<KeyringAnswer> writeEntry(const StoredSession& session) {
    auto* job = new QKeychain::WritePasswordJob(SecretServiceSessionStore::service);
    job->setBinaryData(session.toJson());
    return run(job);
}

QCoro::Task<KeyringAnswer> deleteEntry() {
    auto* job = new QKeychain::DeletePasswordJob(SecretServiceSessionStore::service);
    return run(job);
}

// QtKeychain reports a Secret Service nobody provides as any other error; the bus tells them apart.
QCoro::Task<bool> secretServiceOnBus() {
    QDBusMessage question =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    question.setArguments({QStringLiteral("org.freedesktop.secrets")});
    const QDBusPendingCall call = QDBusConnection::sessionBus().asyncCall(question);
    const QDBusMessage reply = co_await call;
    // An error reply from the bus counts as no Secret Service.
    co_return reply.type() == QDBusMessage::ReplyMessage&& reply.arguments().value(0).toBool();
}

bool declined(QKeychain::Error error) {
    return error == QKeychain::AccessDenied || error == QKeychain::AccessDeniedByUser;
}

QString reasonName(QKeychain::Error error) {
    switch (error) {
    case QKeychain::NoBackendAvailable:
        return QStringLiteral("no_secret_service");
    case QKeychain::NotImplemented:
        return QStringLiteral("not_implemented");
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return QStringLiteral("declined");
    default:
        return QStringLiteral("error_%1").arg(int(error));
    }
}

} // namespace

SecretServiceSessionStore::SecretServiceSessionStore(QString fileFolder, QObject* parent)
    : QObject(parent)
    , m_file(std::move(fileFolder)) {}

// A session not yet written when the store goes would be lost: it goes to the file, which the next start
// moves into the keyring.
SecretServiceSessionStore::~SecretServiceSessionStore() {
    QMutexLocker lock(&m_lock);
    // A pending change is newer than the one being written, so it wins.
    const std::optional<Change> unwritten = m_pending ? m_pending : m_inFlight;
    // A pending removal needs nothing here, because remove() has already deleted the file.
    if (!m_writing || !unwritten || !unwritten->session)
        return;
    try {
        m_file.save(*unwritten->session);
        authLog.error(QStringLiteral("session_store_unwritten_saved_to_file"));
    } catch (const std::exception&) {
        authLog.error(QStringLiteral("session_store_unwritten_lost"));
    }
}

void SecretServiceSessionStore::finishWriting(std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    // Each round waits at most 50 ms, so the deadline is checked often. A limit of 0 has already
    // expired and returns at once.
    while (writing() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// A keyring answer may come after the store went: each step after one checks that it still exists.
QCoro::Task<void> SecretServiceSessionStore::open() {
    const QPointer<SecretServiceSessionStore> self(this);
    const KeyringAnswer answer = co_await readEntry();
    if (!self)
        co_return;
    // EntryNotFound is an empty keyring, not a failure: the cache ends up holding only what the
    // file has.
    if (answer.error == QKeychain::NoError || answer.error == QKeychain::EntryNotFound) {
        const std::optional<StoredSession> kept =
            answer.error == QKeychain::NoError ? StoredSession::fromJson(answer.data) : std::nullopt;
        adoptKeyring(kept);
    } else if (declined(answer.error)) {
        // The user said no to unlocking: signed out, and the file stays as it is.
        authLog.info(QStringLiteral("session_store_keyring_declined"));
    } else {
        const bool served = co_await secretServiceOnBus();
        // The bus query also suspends, so the store may be gone by now.
        if (self)
            fallBackToFile(served ? reasonName(answer.error) : QStringLiteral("no_secret_service"));
    }
}

// A session still in the file is the newer one (it was written while the keyring did not answer): it
// moves into the keyring, and the file goes once the keyring holds it.
void SecretServiceSessionStore::adoptKeyring(const std::optional<StoredSession>& kept) {
    const std::optional<StoredSession> inFile = m_file.load();
    {
        QMutexLocker lock(&m_lock);
        // The file copy wins over the keyring entry.
        m_cached = inFile ? inFile : kept;
    }
    if (inFile) {
        authLog.info(QStringLiteral("session_store_migrating"));
        queue(Change{inFile});
    } else if (QFile::exists(m_file.filePath())) {
        // The file exists but yields no session, so it is removed rather than adopted on a later
        // start.
        removeFile();
    }
}

void SecretServiceSessionStore::fallBackToFile(const QString& reason) {
    authLog.info(QStringLiteral("session_store_fallback place=file reason=%1").arg(reason));
    const std::optional<StoredSession> inFile = m_file.load();
    QMutexLocker lock(&m_lock);
    // From here on save() writes the file on the calling thread, and writeBehind() sends anything
    // still queued to the file.
    m_place = Place::file;
    m_cached = inFile;
}

std::optional<StoredSession> SecretServiceSessionStore::load() {
    QMutexLocker lock(&m_lock);
    return m_cached;
}

void SecretServiceSessionStore::save(const StoredSession& session) {
    if (place() == Place::file) {
        m_file.save(session);
    } else {
        queue(Change{session});
    }
    QMutexLocker lock(&m_lock);
    m_cached = session;
}

void SecretServiceSessionStore::remove() {
    {
        QMutexLocker lock(&m_lock);
        m_cached.reset();
    }
    // The file is removed in both places. A leftover file from an earlier fallback would otherwise
    // win over the keyring at the next open().
    if (place() == Place::keyring)
        queue(Change{std::nullopt});
    m_file.remove();
}

SecretServiceSessionStore::Place SecretServiceSessionStore::place() const {
    QMutexLocker lock(&m_lock);
    return m_place;
}

// Only the latest change matters: one waiting replaces the one before it.
void SecretServiceSessionStore::queue(Change change) {
    QMutexLocker lock(&m_lock);
    m_pending = std::move(change);
    // If a run is already active it will pick up this change, so only the first queue() posts one.
    // Two quick saves, A then B, leave only B to be written.
    if (std::exchange(m_writing, true))
        return;
    // The queued functor runs on this object's thread, so the keyring is used from the main thread
    // even when save() came from another.
    QMetaObject::invokeMethod(
        this, [this] { writeBehind(); }, Qt::QueuedConnection);
}

QCoro::Task<void> SecretServiceSessionStore::writeBehind() {
    const QPointer<SecretServiceSessionStore> self(this);
    for (;;) {
        {
            QMutexLocker lock(&m_lock);
            // Taking the change and clearing m_writing under one lock means a concurrent queue()
            // either has its change taken here or sees m_writing false and posts a new run.
            m_inFlight = std::exchange(m_pending, std::nullopt);
            if (!m_inFlight) {
                m_writing = false;
                break;
            }
        }
        const std::optional<StoredSession> session = m_inFlight->session;
        if (place() == Place::file) {
            writeToFile(session);
            continue;
        }
        QCoro::Task<KeyringAnswer> change = session ? writeEntry(*session) : deleteEntry();
        const KeyringAnswer answer = co_await std::move(change);
        // The store is gone; its destructor already saved what was unwritten, so no member is
        // touched.
        if (!self)
            co_return;
        // Deleting an entry that is already missing counts as done.
        if (answer.error == QKeychain::NoError || (!session && answer.error == QKeychain::EntryNotFound)) {
            if (session)
                removeFile();
            continue;
        }
        // Nothing is lost when the keyring refuses a session: it goes to the file from now on.
        authLog.error(
            QStringLiteral("session_store_fallback place=file reason=write_%1").arg(reasonName(answer.error)));
        {
            QMutexLocker lock(&m_lock);
            m_place = Place::file;
        }
        // The change the keyring refused is the first one written to the file.
        writeToFile(session);
    }
    // This is emitted only after the queue has drained.
    emit changesWritten();
}

void SecretServiceSessionStore::writeToFile(const std::optional<StoredSession>& session) {
    try {
        if (session)
            m_file.save(*session);
        else
            m_file.remove();
    } catch (const std::exception&) {
        authLog.error(QStringLiteral("session_store_file_write_failed"));
    }
}

void SecretServiceSessionStore::removeFile() {
    try {
        m_file.remove();
    } catch (const std::exception&) {
        authLog.error(QStringLiteral("session_store_file_remove_failed"));
    }
}

QCoro::Task<void> SecretServiceSessionStore::settled() {
    while (writing())
        co_await qCoro(this, &SecretServiceSessionStore::changesWritten);
}

bool SecretServiceSessionStore::writing() const {
    QMutexLocker lock(&m_lock);
    return m_writing;
}

} // namespace parlanote
