/*
 * Tests where XdgAppPaths puts the recordings and data folders, based on the XDG environment
 * variables, and checks that the folders it makes or is given end up with mode 0700. Each case
 * sets the variables it needs before it constructs XdgAppPaths.
 */
#include "platform/linux/XdgAppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace parlanote;

class XdgAppPathsTest : public QObject {
    Q_OBJECT

private:
    // This keeps only the permission bits, including setuid, setgid and sticky. It returns 0 when
    // stat fails, so a missing folder never compares equal to 0700.
    static mode_t modeOf(const QString& path) {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return 0;
        return info.st_mode & 07777;
    }

private slots:
    void recordingsFolderIsPrivateInsideTheRuntimeFolder() {
        QTemporaryDir runtime;
        QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0700) == 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

        const QString folder = XdgAppPaths().recordingsDirectory();
        QCOMPARE(folder, runtime.filePath(QStringLiteral("parlanote")));
        QCOMPARE(modeOf(folder), mode_t(0700));
    }

    void withoutARuntimeFolderUsesAPerUserFolderInTemp() {
        QTemporaryDir temp;
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        // With XDG_RUNTIME_DIR unset, the fallback under TMPDIR is used; the paths are compared in
        // canonical form because the temporary path may pass through links.
        qunsetenv("XDG_RUNTIME_DIR");

        const QString folder = XdgAppPaths().recordingsDirectory();
        QCOMPARE(QFileInfo(folder).dir().canonicalPath(), QDir(temp.path()).canonicalPath());
        // Only the "parlanote-" prefix is fixed; the rest of the name is not checked.
        QVERIFY(QFileInfo(folder).fileName().startsWith(QStringLiteral("parlanote-")));
        QCOMPARE(modeOf(folder), mode_t(0700));
        qunsetenv("TMPDIR");
    }

    void existingFolderIsTightenedAndALinkRefused() {
        QTemporaryDir temp;
        const QString loose = temp.filePath(QStringLiteral("loose"));
        QVERIFY(QDir().mkdir(loose));
        // At 0777 everyone has access, so 0700 afterwards shows that an existing folder is
        // tightened, not only that a new folder is created private.
        QVERIFY(::chmod(QFile::encodeName(loose).constData(), 0777) == 0);
        QVERIFY(XdgAppPaths::ensurePrivateDirectory(loose));
        QCOMPARE(modeOf(loose), mode_t(0700));

        const QString link = temp.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(loose, link));
        // The link leads to a folder that is already private, so the refusal comes from the link
        // itself.
        QVERIFY(!XdgAppPaths::ensurePrivateDirectory(link));
    }

    void dataFolderIsNamedForTheApplication() {
        QTemporaryDir data;
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        // This folder is "Parlanote", while the recordings folder is "parlanote".
        QCOMPARE(XdgAppPaths().applicationDataDirectory(), data.filePath(QStringLiteral("Parlanote")));
    }
};

QTEST_GUILESS_MAIN(XdgAppPathsTest)
#include "tst_xdgapppaths.moc"
