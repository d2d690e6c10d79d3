// Runs inside scripts/desktop-session with PARLANOTE_XTEST=off: an X server that cannot synthesise keys,
// so only the accessibility bus can deliver text into other applications.
#include "DesktopFixture.h"
#include "core/paste/PasteError.h"
#include "support/TaskRunner.h"

#include <QApplication>
#include <QClipboard>

using namespace parlanote;
using namespace parlanote::test;

class NoXTestTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(qgetenv("DISPLAY").size() > 0, "run inside scripts/desktop-session"); }

    void aFieldOnTheBusStillGetsTheText() {
        Desktop desktop;
        // With key synthesis switched off the permission reads as not granted, yet a field exposed
        // on the accessibility bus must still take the text by direct insertion.
        QVERIFY(!desktop.permissions.accessibilityGranted());
        QtTarget target;
        QVERIFY(target.waitUntilFocused());
        TaskProbe<PasteResult> probe(desktop.paste.paste("straight in"));
        QVERIFY(probe.waitUntilDone());
        QCOMPARE(probe.result(), PasteResult::directInsert);
        QTRY_COMPARE(target.text(), QStringLiteral("straight in"));
    }

    void otherwiseTheTextIsLeftOnTheClipboard() {
        Desktop desktop;
        QVERIFY(desktop.display.isOpen());
        QVERIFY(!desktop.permissions.accessibilityGranted());
        // Exposure::never keeps this target's field off the bus, so neither insertion nor typed
        // keys can reach it.
        QtTarget target(QtTarget::Exposure::never);
        QVERIFY(target.waitUntilFocused());
        TaskProbe<PasteResult> probe(desktop.paste.paste("kept for you"));
        QVERIFY(probe.waitUntilDone());
        // The fallback differs from the expected error, so this passes only when the paste really
        // failed with accessibilityNotGranted.
        QVERIFY(thrownOr(probe, PasteError::clipboardWriteFailed()) == PasteError::accessibilityNotGranted(true));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept for you"));
        // Gives any late keystrokes 200 ms to arrive before the target is checked for being empty.
        QTest::qWait(200);
        QCOMPARE(target.text(), QString()); // nothing typed into it behind the user's back
    }
};

QTEST_MAIN(NoXTestTest)
#include "tst_noxtest.moc"
