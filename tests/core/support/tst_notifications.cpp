/*
 * Tests NotificationCenter, where observers subscribe to one notification name and are called only
 * for posts of that name. Each observer keeps its Subscription; cancelling it stops delivery, and
 * this holds even when the cancel comes from another observer in the middle of a post.
 */
#include "core/support/NotificationCenter.h"

#include <QTest>

using namespace parlanote;

class NotificationsTest : public QObject {
    Q_OBJECT

private slots:
    void observersSeeTheirNotificationUntilRemoved() {
        NotificationCenter center;
        int usage = 0;
        int hotkey = 0;
        Subscription usageObserver = center.addObserver(NotificationCenter::usageDidChange, [&] { ++usage; });
        Subscription hotkeyObserver = center.addObserver(NotificationCenter::hotkeyPressed, [&] { ++hotkey; });

        center.post(NotificationCenter::usageDidChange);
        QCOMPARE(usage, 1);
        QCOMPARE(hotkey, 0);

        // After cancelling, later posts of usageDidChange no longer reach the observer, while the
        // hotkey observer keeps working.
        usageObserver.cancel();
        center.post(NotificationCenter::usageDidChange);
        center.post(NotificationCenter::hotkeyPressed);
        QCOMPARE(usage, 1);
        QCOMPARE(hotkey, 1);
    }

    void anObserverMayRemoveAnotherDuringAPost() {
        NotificationCenter center;
        QStringList calls;
        // This is declared before first so first's lambda can capture it by reference and cancel
        // it.
        Subscription second;
        Subscription first = center.addObserver(NotificationCenter::hotkeyPressed, [&] {
            calls << QStringLiteral("first");
            second.cancel();
        });
        second = center.addObserver(NotificationCenter::hotkeyPressed, [&] { calls << QStringLiteral("second"); });
        // first was added before second, so it runs first. Cancelling second inside that call
        // stops second from running in this same post.
        center.post(NotificationCenter::hotkeyPressed);
        QCOMPARE(calls, QStringList{"first"});
    }
};

QTEST_GUILESS_MAIN(NotificationsTest)
#include "tst_notifications.moc"
