// Runs inside scripts/desktop-session with PARLANOTE_A11Y_BUS=off: an ordinary desktop, where no screen
// reader switched the accessibility bus on.
#include "DesktopFixture.h"
#include "support/TaskRunner.h"

#include <QApplication>

using namespace parlanote;
using namespace parlanote::test;

class PlainDesktopTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(qgetenv("DISPLAY").size() > 0, "run inside scripts/desktop-session");
        Desktop desktop;
        QVERIFY(!desktop.accessibility.isEnabled());
    }

    // Text can be delivered: the missing bus is not a missing permission.
    void textDeliveryIsGrantedWithoutTheBus() {
        Desktop desktop;
        QVERIFY(desktop.permissions.accessibilityGranted());
        QVERIFY(!desktop.permissions.directInsertionAvailable());
    }

    void qtTargetGetsTheTextThroughTheClipboard() {
        Desktop desktop;
        QtTarget target(QtTarget::Exposure::followsBus);
        QVERIFY(target.waitUntilFocused());
        QCOMPARE(runTask(desktop.paste.paste("Grüße through the clipboard")), PasteResult::noFocusedElement);
        QTRY_COMPARE(target.text(), QStringLiteral("Grüße through the clipboard"));
    }

    void gtkTargetGetsTheTextThroughTheClipboard() {
        Desktop desktop;
        GtkTarget target;
        QVERIFY(target.shown());
        QCOMPARE(runTask(desktop.paste.paste("Grüße from GTK")), PasteResult::noFocusedElement);
        QTest::qWait(200);
        QCOMPARE(target.finish(), QStringLiteral("Grüße from GTK"));
    }

    // Last: it switches the bus on for the rest of this desktop. GTK applications that were already
    // running expose their fields at once; Qt applications only when they start after the switch.
    void switchingDirectInsertionOnReachesApplications() {
        Desktop desktop;
        GtkTarget runningGtk;
        QVERIFY(runningGtk.shown());
        QVERIFY(desktop.permissions.enableDirectInsertion());
        QVERIFY(desktop.permissions.directInsertionAvailable());
        QVERIFY(desktop.accessibility.isEnabled());

        QTest::qWait(300);
        QCOMPARE(runTask(desktop.paste.paste("GTK, already running")), PasteResult::directInsert);
        QCOMPARE(runningGtk.finish(), QStringLiteral("GTK, already running"));

        QtTarget started(QtTarget::Exposure::followsBus);
        QVERIFY(started.waitUntilFocused());
        QCOMPARE(runTask(desktop.paste.paste("inserted directly")), PasteResult::directInsert);
        QTRY_COMPARE(started.text(), QStringLiteral("inserted directly"));
    }
};

QTEST_MAIN(PlainDesktopTest)
#include "tst_plaindesktop.moc"
