#pragma once

#include "core/auth/SessionKeychain.h"
#include "core/auth/SessionStore.h"

#include <QMutex>
#include <QObject>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

namespace parlanote {

// Keeps the session in the desktop's keyring (the Secret Service, through QtKeychain) as one entry, and in
// the 0600 file only where no Secret Service answers. The keyring is read once, by open(); from then on
// the session is served from memory and each change is written behind it, one at a time and in order, so
// that no caller waits for the keyring. A keyring the user declines to unlock leaves the user signed out.
// load(), save() and remove() may be called from any thread once open() finished; the object lives on
// the main thread, where the keyring is spoken to.
class SecretServiceSessionStore final : public QObject, public SessionStore {
    Q_OBJECT

public:
    static inline const QString service = QStringLiteral("Parlanote");
    static inline const QString entry = QStringLiteral("session");

    enum class Place { keyring, file };

    explicit SecretServiceSessionStore(QString fileFolder, QObject* parent = nullptr);
    ~SecretServiceSessionStore() override;

    // Reads the keyring, or settles for the file, and moves a session found in the file into the keyring.
    QCoro::Task<void> open();
    // Finishes once every change made so far has reached the keyring (or the file, where it fell back).
    QCoro::Task<void> settled();
    // For the end of the application: lets the event loop run until the changes are written, for at most
    // `limit`. What is still unwritten then goes to the file when the store goes.
    void finishWriting(std::chrono::milliseconds limit);
    Place place() const;
    QString filePath() const { return m_file.filePath(); }

    std::optional<StoredSession> load() override;
    void save(const StoredSession& session) override;
    void remove() override;

signals:
    void changesWritten();

private:
    struct Change {
        std::optional<StoredSession> session; // nothing: remove the entry
    };
    void adoptKeyring(const std::optional<StoredSession>& kept);
    void fallBackToFile(const QString& reason);
    void queue(Change change);
    QCoro::Task<void> writeBehind();
    void writeToFile(const std::optional<StoredSession>& session);
    void removeFile();
    bool writing() const;

    SessionKeychain m_file;
    Place m_place = Place::keyring;
    mutable QMutex m_lock;
    std::optional<StoredSession> m_cached;
    std::optional<Change> m_pending;
    std::optional<Change> m_inFlight;
    bool m_writing = false;
};

} // namespace parlanote
