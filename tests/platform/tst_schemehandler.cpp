/*
 * Checks that XdgSchemeHandler sets parlanote.desktop as the parlanote-auth handler through
 * xdg-mime only when it is installed and no handler is chosen. UserFolders points every XDG data
 * and config variable at a fresh temporary root and clears the desktop-session variables. Rows add
 * desktop entries and can pick a default beforehand. Each row runs claimIfUnclaimed, waits for
 * finished, then compares the reported Outcome, the handler xdg-mime reports afterwards, and
 * whether config/mimeapps.list names parlanote.desktop.
 */
#include "platform/linux/XdgSchemeHandler.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace parlanote;

namespace {

// A user's folders with nothing in them but what a row puts there; xdg-mime in its generic mode.
struct UserFolders {
    QTemporaryDir root;

    UserFolders() {
        // Environment changes last for the whole process; each row's UserFolders sets the
        // variables again for its own new root.
        for (const char* name :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
            qunsetenv(name);
        qputenv("XDG_DATA_HOME", root.filePath("data").toUtf8());
        qputenv("XDG_DATA_DIRS", root.filePath("system").toUtf8());
        qputenv("XDG_CONFIG_HOME", root.filePath("config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", root.filePath("system-config").toUtf8());
        // Entries go in data/applications; xdg-mime writes mimeapps.list under config.
        QDir().mkpath(root.filePath("data/applications"));
        QDir().mkpath(root.filePath("config"));
    }

    void addEntry(const QString& name) const {
        QFile entry(root.filePath("data/applications/" + name));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        // Each entry declares the scheme's MIME type, so xdg-mime can choose it as default.
        entry.write("[Desktop Entry]\nType=Application\nName=App\nExec=app %u\n"
                    "MimeType=x-scheme-handler/parlanote-auth;\n");
    }

    static QString handler() {
        QProcess query;
        query.start("xdg-mime", {"query", "default", "x-scheme-handler/parlanote-auth"});
        query.waitForFinished();
        // trimmed drops the trailing newline; an empty result means no default handler.
        return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    }

    static void setHandler(const QString& desktopFile) {
        QCOMPARE(QProcess::execute("xdg-mime", {"default", desktopFile, "x-scheme-handler/parlanote-auth"}), 0);
    }
};

} // namespace

class SchemeHandlerTest : public QObject {
    Q_OBJECT

private slots:
    // Sign-in links reach the installed Parlanote unless the user chose another handler, and a build
    // without a menu entry claims nothing.
    void claimsTheSchemeOnlyWhenNothingHandlesIt_data() {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("chosenBefore");
        QTest::addColumn<XdgSchemeHandler::Outcome>("outcome");
        QTest::addColumn<QString>("handlerAfter");
        QTest::newRow("installed, no handler")
            << true << "" << XdgSchemeHandler::Outcome::claimed << "parlanote.desktop";
        QTest::newRow("installed, another handler chosen")
            << true << "other.desktop" << XdgSchemeHandler::Outcome::alreadyHandled << "other.desktop";
        QTest::newRow("installed, ours chosen before")
            << true << "parlanote.desktop" << XdgSchemeHandler::Outcome::alreadyHandled << "parlanote.desktop";
        QTest::newRow("not installed") << false << "" << XdgSchemeHandler::Outcome::notInstalled << "";
    }

    void claimsTheSchemeOnlyWhenNothingHandlesIt() {
        QFETCH(bool, installed);
        QFETCH(QString, chosenBefore);
        QFETCH(XdgSchemeHandler::Outcome, outcome);
        QFETCH(QString, handlerAfter);
        UserFolders folders;
        if (installed)
            folders.addEntry("parlanote.desktop");
        if (!chosenBefore.isEmpty()) {
            folders.addEntry(chosenBefore);
            UserFolders::setHandler(chosenBefore);
        }

        // finished may fire inside claimIfUnclaimed or later, so the size is checked before
        // waiting up to 10 seconds.
        XdgSchemeHandler claim("parlanote-auth", "parlanote.desktop");
        QSignalSpy finished(&claim, &XdgSchemeHandler::finished);
        claim.claimIfUnclaimed();
        QVERIFY(finished.size() == 1 || finished.wait(10000));
        QCOMPARE(finished.first().first().value<XdgSchemeHandler::Outcome>(), outcome);
        QCOMPARE(UserFolders::handler(), handlerAfter);
        QFile list(folders.root.filePath("config/mimeapps.list"));
        const bool pinned = list.open(QIODevice::ReadOnly) &&
                            list.readAll().contains("x-scheme-handler/parlanote-auth=parlanote.desktop");
        // mimeapps.list names parlanote.desktop when the claim succeeded or when it was chosen
        // before; another handler or no install leaves it out.
        QCOMPARE(pinned, outcome == XdgSchemeHandler::Outcome::claimed || chosenBefore == "parlanote.desktop");
    }
};

QTEST_GUILESS_MAIN(SchemeHandlerTest)
#include "tst_schemehandler.moc"
