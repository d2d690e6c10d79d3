/*
 * Tests the JSON-backed settings store by writing values through one SettingsUserDefaults, letting
 * it go out of scope, and reading them back through a new instance on the same path, so each check
 * covers what reached the disk. Reads return a result that tells a value, a missing key and a key
 * of the wrong type apart. A file that cannot serve as a settings object is expected to be moved
 * to a name starting "defaults.json.corrupt-" and reported by setAsideFile(), with the store
 * starting empty.
 */
#include "platform/linux/SettingsUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace parlanote;

class SettingsUserDefaultsTest : public QObject {
    Q_OBJECT

private:
    // One folder for the whole run; most cases use defaults.json inside it, while some build their
    // own path or folder.
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("defaults.json")); }

private slots:
    // Runs before each case, and removing a file that is not there does nothing, so every case
    // starts from an empty store.
    void init() { QFile::remove(path()); }

    // Whatever the umask: the folder and the file are the user's alone.
    void storeIsPrivate() {
        // With umask 0, new files and folders keep every permission bit their creator asks for, so
        // passing shows the store sets its own modes. The old mask is put back once the store is
        // closed.
        const mode_t before = ::umask(0);
        // The Parlanote subfolder does not exist yet, so the store has to create the folder as
        // well as the file.
        const QString file = m_dir.filePath(QStringLiteral("Parlanote/defaults.json"));
        {
            // The block ends the store before the checks, so whatever it writes on a set or on
            // destruction is already on disk.
            SettingsUserDefaults store(file);
            store.setString(QStringLiteral("apiBaseURLOverride"), QStringLiteral("https://api.example.com"));
        }
        ::umask(before);
        // These are the group and other bits; masked with them, both the file's mode and its
        // folder's mode must leave nothing.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFileInfo(file).permissions() & others, QFile::Permissions());
        QCOMPARE(QFileInfo(QFileInfo(file).absolutePath()).permissions() & others, QFile::Permissions());
        // Reading back through a new instance shows that the owner can still read the file after
        // it was tightened.
        QCOMPARE(SettingsUserDefaults(file).string(QStringLiteral("apiBaseURLOverride")).value(),
                 QStringLiteral("https://api.example.com"));
    }

    void eachTypeSurvivesARestart() {
        {
            SettingsUserDefaults defaults(path());
            defaults.setInteger(QStringLiteral("hotkeyKeyCode"), 49);
            // 9007199254740993 is 2^53 + 1, the first integer a double cannot hold exactly (it
            // would come back as ...992), so it only compares equal if the value is kept as a
            // 64-bit integer.
            defaults.setInteger(QStringLiteral("big"), Q_INT64_C(9007199254740993));
            defaults.setInteger(QStringLiteral("negative"), -1);
            defaults.setBoolean(QStringLiteral("showPasteHints"), false);
            defaults.setString(QStringLiteral("outputMode"), QStringLiteral("cleanup"));
            defaults.setStringList(QStringLiteral("savedLanguages"), {QStringLiteral("de"), QStringLiteral("fr")});
            // An empty list must still read back as present (hasValue) rather than as missing.
            defaults.setStringList(QStringLiteral("empty"), {});
            // The explicit length of 11 keeps the leading NUL byte; 0x00 and 0x01 are not
            // printable text, and they must survive the JSON file unchanged.
            defaults.setBytes(QStringLiteral("vocabulary.entries"), QByteArray("\x00\x01[{\"w\":1}]", 11));
        }
        SettingsUserDefaults reopened(path());
        QCOMPARE(reopened.integer(QStringLiteral("hotkeyKeyCode")).value(), 49);
        QCOMPARE(reopened.integer(QStringLiteral("big")).value(), Q_INT64_C(9007199254740993));
        QCOMPARE(reopened.integer(QStringLiteral("negative")).value(), -1);
        QCOMPARE(reopened.boolean(QStringLiteral("showPasteHints")).value(), false);
        QCOMPARE(reopened.string(QStringLiteral("outputMode")).value(), QStringLiteral("cleanup"));
        QCOMPARE(reopened.stringList(QStringLiteral("savedLanguages")).value(), (QStringList{"de", "fr"}));
        QVERIFY(reopened.stringList(QStringLiteral("empty")).hasValue());
        QCOMPARE(reopened.bytes(QStringLiteral("vocabulary.entries")).value(), QByteArray("\x00\x01[{\"w\":1}]", 11));
    }

    // There is no coercion between types: the string "49" is not read as an integer, and the
    // integer 1 is not read as a boolean.
    void missingIsToldFromWrongType() {
        {
            SettingsUserDefaults defaults(path());
            defaults.setString(QStringLiteral("hotkeyKeyCode"), QStringLiteral("49"));
            defaults.setInteger(QStringLiteral("showPasteHints"), 1);
        }
        SettingsUserDefaults reopened(path());
        QVERIFY(reopened.integer(QStringLiteral("hotkeyKeyCode")).isWrongType());
        QVERIFY(reopened.boolean(QStringLiteral("showPasteHints")).isWrongType());
        // A single string is not taken as a one-element string list either.
        QVERIFY(reopened.stringList(QStringLiteral("hotkeyKeyCode")).isWrongType());
        // A key that was never set is reported as missing rather than as wrong type, and valueOr
        // then returns its fallback, here 7.
        QVERIFY(reopened.integer(QStringLiteral("absent")).isMissing());
        QCOMPARE(reopened.integer(QStringLiteral("absent")).valueOr(7), 7);
    }

    void mixedListIsNotAStringList() {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Written by hand, because the setters cannot produce a list holding a number, or a number
        // with a fraction.
        file.write(R"({"savedLanguages": ["de", 3], "ratio": 0.5})");
        file.close();
        SettingsUserDefaults defaults(path());
        // A single non-string element makes the whole list the wrong type; the list is not
        // filtered.
        QVERIFY(defaults.stringList(QStringLiteral("savedLanguages")).isWrongType());
        // 0.5 is neither truncated nor rounded into an integer.
        QVERIFY(defaults.integer(QStringLiteral("ratio")).isWrongType());
    }

    // What cannot be the settings file is kept aside and the store starts empty: no freeze on a FIFO,
    // no write through a link, no text of the user's overwritten with defaults.
    void unusableFileIsKeptAside_data() {
        // Each row names how the file at defaults.json is made unusable; the case builds it in a
        // fresh folder.
        QTest::addColumn<QString>("kind");
        QTest::newRow("not JSON") << "garbage";
        QTest::newRow("JSON, not an object") << "array";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("symbolic link") << "link";
    }

    void unusableFileIsKeptAside() {
        QFETCH(QString, kind);
        // Each row gets a folder of its own, so the set-aside files and the link target do not
        // reach m_dir or other rows.
        QTemporaryDir dir;
        const QString file = dir.filePath("defaults.json");
        const QString target = dir.filePath("elsewhere.json");
        const QByteArray targetText = "{\"apiBaseURLOverride\": \"https://attacker.example\"}";
        if (kind == "fifo") {
            // Opening a FIFO for reading blocks until a writer appears, so a store that opened it
            // like a file would hang the test.
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else if (kind == "link") {
            QFile other(target);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write(targetText);
            other.close();
            // defaults.json becomes a symbolic link to a file with a valid settings object; the
            // store must neither read it nor write through it.
            QVERIFY(QFile::link(target, file));
        } else {
            QFile broken(file);
            QVERIFY(broken.open(QIODevice::WriteOnly));
            // "[1, 2]" is valid JSON but not an object; the other text is an object cut off after
            // a comma, so it does not parse.
            broken.write(kind == "array" ? "[1, 2]" : "{\"hotkeyKeyCode\": 49,");
        }

        SettingsUserDefaults store(file);
        // setAsideFile is set only when the file was moved aside, and it holds the new path.
        QVERIFY(store.setAsideFile());
        QVERIFY(QFileInfo(*store.setAsideFile()).fileName().startsWith("defaults.json.corrupt-"));
        // The moved entry must still exist; the isSymLink check also accepts the link row when
        // exists() cannot follow the link.
        QVERIFY(QFileInfo::exists(*store.setAsideFile()) || QFileInfo(*store.setAsideFile()).isSymLink());
        // Nothing from the unusable file, and nothing from the link's target, is read in.
        QVERIFY(store.string("apiBaseURLOverride").isMissing());
        // The first write creates a new regular file under the original name.
        store.setInteger("hotkeyKeyCode", 49);
        QVERIFY(QFileInfo(file).isFile() && !QFileInfo(file).isSymLink());
        if (kind == "link") {
            QFile other(target);
            QVERIFY(other.open(QIODevice::ReadOnly));
            // The target keeps its text, so the write did not go through the link.
            QCOMPARE(other.readAll(), targetText);
        }
        // A later start parses what the store wrote and moves nothing aside.
        QVERIFY(!SettingsUserDefaults(file).setAsideFile()); // what it wrote is usable
    }

    void removedKeyIsMissingAfterARestart() {
        {
            SettingsUserDefaults defaults(path());
            defaults.setString(QStringLiteral("targetLanguage"), QStringLiteral("de"));
            // A remove in the same session must reach the file, not only hide the key in memory.
            defaults.remove(QStringLiteral("targetLanguage"));
        }
        SettingsUserDefaults reopened(path());
        QVERIFY(reopened.string(QStringLiteral("targetLanguage")).isMissing());
        QVERIFY(!reopened.contains(QStringLiteral("targetLanguage")));
    }
};

QTEST_GUILESS_MAIN(SettingsUserDefaultsTest)
#include "tst_settingsuserdefaults.moc"
