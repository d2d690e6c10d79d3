/*
 * Tests the two file-backed credential stores inside a temporary folder. SessionKeychain holds a
 * JSON session made of an access token, a refresh token and an expiry, and KeychainManager holds a
 * single plain token. Each test writes or plants files directly, then checks what load, save and
 * remove make of them. The checks cover size limits, which contents count as no session,
 * owner-only permissions, refusal of FIFOs and symbolic links, and an in-memory cache that can
 * outlive the file. The cleanup slot runs after each test and deletes the folder, so every store
 * starts empty.
 */
#include "core/auth/KeychainManager.h"
#include "core/auth/SessionKeychain.h"
#include "core/auth/StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace parlanote;

namespace {

mode_t modeOf(const QString& path) {
    struct stat info {};
    // Returns the permission and special bits, or 0 when stat fails, so a missing path can never
    // match an expected mode such as 0600.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

void writeFile(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // On failure QVERIFY records it and returns from this helper only, so the write is skipped and
    // the calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

// A valid session document padded with spaces to exactly the given size.
QByteArray sessionOfSize(int size) {
    // Padding starts from the size of a real serialized session, so the requested size must be at
    // least that large; trailing spaces are JSON whitespace, so the padded document still parses.
    QByteArray json = StoredSession{"access", "refresh", 1800000000.5}.toJson();
    json.append(QByteArray(size - json.size(), ' '));
    return json;
}

} // namespace

class SessionStorageTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString folder() const { return m_root.filePath(QStringLiteral("Parlanote")); }

private slots:
    void cleanup() { QDir(folder()).removeRecursively(); }

    void sessionFileSizeLimit_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("read");
        // The session limit is 16384 bytes inclusive; a file one byte larger is not read, but it
        // is left in place.
        QTest::newRow("16384 bytes") << 16384 << true;
        QTest::newRow("16385 bytes") << 16385 << false;
    }

    void sessionFileSizeLimit() {
        QFETCH(int, size);
        QFETCH(bool, read);
        SessionKeychain store(folder());
        writeFile(store.filePath(), sessionOfSize(size));
        QCOMPARE(store.load().has_value(), read);
        QVERIFY(QFile::exists(store.filePath()));
    }

    void unusableSessionFileIsNoSessionAndStays_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("invalid JSON") << QByteArray("{not json");
        // Each of these reads as no session: bad JSON, a missing or empty refreshToken, an expiry
        // given as text, or a token holding CR/LF that could turn into header text. None of them
        // is deleted by load.
        QTest::newRow("no refreshToken") << QByteArray(R"({"accessToken":"a","expiresAt":1})");
        QTest::newRow("expiry as text") << QByteArray(R"({"accessToken":"a","refreshToken":"r","expiresAt":"1"})");
        QTest::newRow("empty refreshToken") << QByteArray(R"({"accessToken":"a","refreshToken":"","expiresAt":1})");
        QTest::newRow("header in a token")
            << QByteArray(R"({"accessToken":"a\r\nX-Injected: 1","refreshToken":"r","expiresAt":1})");
    }

    void unusableSessionFileIsNoSessionAndStays() {
        QFETCH(QByteArray, contents);
        SessionKeychain store(folder());
        writeFile(store.filePath(), contents);
        QCOMPARE(store.load(), std::nullopt);
        QVERIFY(QFile::exists(store.filePath()));
    }

    void saveIsPrivateAndReadBack() {
        SessionKeychain writer(folder());
        const StoredSession session{"access", "refresh", 1767229200.25};
        writer.save(session);
        // save makes the folder owner-only (0700) and the file owner read/write (0600); a second
        // store then reads the session back, so the value comes from disk and not from a cache.
        QCOMPARE(modeOf(folder()), mode_t(0700));
        QCOMPARE(modeOf(writer.filePath()), mode_t(0600));
        QCOMPARE(SessionKeychain(folder()).load(), session);

        QFile file(writer.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        // The stored JSON has exactly these three keys, listed in the sorted order that
        // QJsonObject::keys returns.
        QCOMPARE(object.keys(), (QStringList{"accessToken", "expiresAt", "refreshToken"}));
    }

    // A FIFO is not waited on and a link is not followed: neither for reading nor for writing.
    void onlyARegularFileIsTheSession_data() {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("FIFO") << true;
        QTest::newRow("symbolic link") << false;
    }

    void onlyARegularFileIsTheSession() {
        QFETCH(bool, fifo);
        QDir().mkpath(folder());
        const QString path = SessionKeychain(folder()).filePath();
        const QString target = m_root.filePath("victim.json");
        const QByteArray victim = StoredSession{"theirs", "theirs", 1800000000}.toJson();
        if (fifo) {
            // A plain open for reading would block on a FIFO until a writer appears, so load has
            // to return no session without waiting.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            writeFile(target, victim);
            // The session path becomes a link to a file outside the folder, holding a session that
            // must be neither read nor overwritten.
            QVERIFY(QFile::link(target, path));
        }
        QCOMPARE(SessionKeychain(folder()).load(), std::nullopt);

        SessionKeychain(folder()).save({"mine", "mine", 1800000000});
        // save puts a regular file in place of the planted FIFO or link instead of writing through
        // it; in the link case the target is checked for being unchanged below.
        QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        QCOMPARE(modeOf(path), mode_t(0600));
        QCOMPARE(SessionKeychain(folder()).load()->accessToken, "mine");
        if (!fifo) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), victim);
        }
    }

    void saveTightensAnExistingFile() {
        // A umask of 0 keeps the loose modes set here exactly as given, so save has to narrow them
        // to 0600 and 0700 by itself.
        const mode_t previousUmask = ::umask(0);
        SessionKeychain store(folder());
        writeFile(store.filePath(), "old");
        QVERIFY(QFile::setPermissions(store.filePath(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadOther | QFile::ExeOther));
        store.save({"a", "r", 1});
        ::umask(previousUmask);
        QCOMPARE(modeOf(store.filePath()), mode_t(0600));
        QCOMPARE(modeOf(folder()), mode_t(0700));
        // Only the session file is left, so save leaves no extra file behind; its name starts with
        // a dot, which is why QDir::Hidden is needed.
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{".session.json"});
    }

    void cacheOutlivesTheFileUntilRemoved() {
        SessionKeychain store(folder());
        const StoredSession session{"a", "r", 1};
        writeFile(store.filePath(), session.toJson());
        // Once loaded, the session stays in memory, so deleting the file behind the store's back
        // changes nothing; only remove clears the cache, and a second remove is allowed.
        QCOMPARE(store.load(), session);
        QVERIFY(QFile::remove(store.filePath()));
        QCOMPARE(store.load(), session);

        store.remove();
        QCOMPARE(store.load(), std::nullopt);
        store.remove(); // an absent session is no error
    }

    void saveFailureKeepsTheCache() {
        QTemporaryDir root;
        const QString blocked = root.filePath("file-not-folder");
        writeFile(blocked, "x");
        // The parent of the folder is a regular file, so the folder cannot be created; save throws
        // and, having failed, does not cache the session either.
        SessionKeychain store(blocked + "/Parlanote");
        QVERIFY_THROWS_EXCEPTION(SessionStoreError, store.save({"a", "r", 1}));
        QCOMPARE(store.load(), std::nullopt);
    }

    void tokenFileSizeLimit_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("read");
        // The plain token limit is 8192 bytes inclusive, and hasToken agrees with load on both
        // sides of it.
        QTest::newRow("8192 bytes") << 8192 << true;
        QTest::newRow("8193 bytes") << 8193 << false;
    }

    void tokenFileSizeLimit() {
        QFETCH(int, size);
        QFETCH(bool, read);
        KeychainManager store(folder());
        writeFile(store.filePath(), QByteArray(size, 't'));
        QCOMPARE(store.load().has_value(), read);
        QCOMPARE(store.hasToken(), read);
    }

    void tokenIsTrimmed_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("token");
        QTest::newRow("newline") << QByteArray("abc\n") << "abc";
        QTest::newRow("blanks around") << QByteArray("  \tabc \r\n") << "abc";
        // Surrounding whitespace is stripped; value_or maps both an empty result and no result to
        // the empty expected token, so these rows do not tell the two apart.
        QTest::newRow("only blanks") << QByteArray(" \n \n") << "";
        QTest::newRow("not UTF-8") << QByteArray("ab\xff\xfe") << "";
    }

    void tokenIsTrimmed() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, token);
        KeychainManager store(folder());
        writeFile(store.filePath(), contents);
        QCOMPARE(store.load().value_or(QString()), token);
    }

    void tokenRemovalClearsTheCache() {
        KeychainManager store(folder());
        writeFile(store.filePath(), "abc");
        QVERIFY(store.hasToken());
        store.remove();
        // remove deletes the file and the cached token together, so hasToken turns false at once.
        QVERIFY(!QFile::exists(store.filePath()));
        QVERIFY(!store.hasToken());
    }
};

QTEST_GUILESS_MAIN(SessionStorageTest)
#include "tst_sessionstorage.moc"
