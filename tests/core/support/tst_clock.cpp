/*
 * Tests the clock abstraction in two forms: ManualClock, whose time moves only when advance() is
 * called, and SystemClock, which runs on real time. Each test schedules callbacks or starts
 * sleeps, then moves time and checks what ran, when it ran and what is still pending. Callbacks
 * are dropped through their ScheduleHandle, and sleeps end early through a CancelSource token,
 * which makes them throw CancellationError. TaskProbe (from support/TaskRunner.h) holds a started
 * coroutine so its completion and exception can be checked.
 */
#include "core/support/CancellationError.h"
#include "core/support/SystemClock.h"
#include "support/ManualClock.h"
#include "support/TaskRunner.h"

#include <QElapsedTimer>
#include <QTest>

using namespace parlanote;
using namespace parlanote::test;
using namespace std::chrono_literals;

namespace {
// The clock and the list are taken as parameters so the coroutine does not rely on a lambda's
// captures. Both must outlive the sleep, because the name is appended only after it ends.
QCoro::Task<void> sleepThenRecord(Clock& clock, Duration delay, QStringList& woke, QString name) {
    co_await clock.sleep(delay);
    woke << name;
}
} // namespace

class ClockTest : public QObject {
    Q_OBJECT

private slots:
    void manualClockRunsCallbacksInTimeOrder() {
        ManualClock clock;
        QStringList fired;
        QList<Duration> firedAt;
        auto record = [&](const QString& name) {
            return [&, name] {
                fired << name;
                firedAt << clock.elapsed();
            };
        };
        // These are scheduled out of due-time order so the test shows firing follows due time. The
        // two 200 ms entries check that a tie keeps the order in which they were scheduled.
        auto late = clock.schedule(300ms, record("late"));
        auto early = clock.schedule(100ms, record("early"));
        auto tieFirst = clock.schedule(200ms, record("tie-1"));
        auto tieSecond = clock.schedule(200ms, record("tie-2"));

        // 99 ms is one short of the earliest due time of 100 ms, so nothing may fire yet.
        clock.advance(99ms);
        QVERIFY(fired.isEmpty());
        // The total becomes 349 ms, which covers all four due times in a single advance. firedAt
        // shows that during each callback elapsed() equals that callback's due time (100, 200,
        // 200, 300), not the 349 ms target.
        clock.advance(250ms);
        QCOMPARE(fired, (QStringList{"early", "tie-1", "tie-2", "late"}));
        QCOMPARE(firedAt, (QList<Duration>{100ms, 200ms, 200ms, 300ms}));
        QCOMPARE(clock.elapsed(), Duration(349ms));
        QCOMPARE(clock.pendingCount(), 0);
    }

    void callbacksMayScheduleMore() {
        ManualClock clock;
        QList<Duration> firedAt;
        // This is declared outside the callback so the handle scheduled inside it survives. A
        // handle that is destroyed cancels its callback, as a later test shows.
        ScheduleHandle second;
        // The first callback fires at 1 s and schedules another for 1 s later, at 2 s. One
        // advance(5s) must run both, so callbacks added during an advance are picked up by the
        // same advance.
        auto first = clock.schedule(1s, [&] {
            firedAt << clock.elapsed();
            second = clock.schedule(1s, [&] { firedAt << clock.elapsed(); });
        });
        clock.advance(5s);
        QCOMPARE(firedAt, (QList<Duration>{1s, 2s}));
    }

    void wallClockMovesWithMonotonicClock() {
        ManualClock clock;
        const QDateTime start = clock.wallNow();
        const MonotonicTime monotonicStart = clock.monotonicNow();
        clock.advance(1500ms);
        // Both clocks move by exactly the advanced 1500 ms, and wallNow() is reported in UTC.
        QCOMPARE(start.msecsTo(clock.wallNow()), 1500);
        QCOMPARE(clock.monotonicNow() - monotonicStart, Duration(1500ms));
        QCOMPARE(clock.wallNow().timeSpec(), Qt::UTC);
    }

    void cancelledOrDestroyedHandleNeverFires() {
        ManualClock clock;
        int fired = 0;
        // Three 1 s callbacks are dropped in three ways: by cancel(), by the handle going out of
        // scope, and by the handle being overwritten. Only the 2 s replacement adds 10, so fired
        // == 10 means none of the three ran.
        auto cancelled = clock.schedule(1s, [&] { ++fired; });
        cancelled.cancel();
        {
            auto destroyed = clock.schedule(1s, [&] { ++fired; });
        }
        auto released = clock.schedule(1s, [&] { ++fired; });
        released = clock.schedule(2s, [&] { fired += 10; }); // replacing a handle cancels the old one
        clock.advance(3s);
        QCOMPARE(fired, 10);
    }

    void sleepEndsAtItsTimeNeverEarly() {
        ManualClock clock;
        // Advancing 799 ms then 1 ms shows the sleep finishes exactly when elapsed reaches 800 ms,
        // not a step before.
        TaskProbe<void> sleeper(clock.sleep(800ms));
        clock.advance(799ms);
        QVERIFY(!sleeper.isDone());
        clock.advance(1ms);
        QVERIFY(sleeper.isDone());
        QVERIFY(!sleeper.threw());
    }

    void sleepersWakeInTimeOrder() {
        ManualClock clock;
        QStringList woke;
        // The slow sleeper is started first, but the fast one must still wake first when both are
        // covered by one advance.
        TaskProbe<void> slow(sleepThenRecord(clock, 2s, woke, QStringLiteral("slow")));
        TaskProbe<void> fast(sleepThenRecord(clock, 1s, woke, QStringLiteral("fast")));
        clock.advance(10s);
        QCOMPARE(woke, (QStringList{"fast", "slow"}));
    }

    void cancelledSleepEndsAtOnceWithCancellation() {
        ManualClock clock;
        CancelSource source;
        // Cancelling at 1 s ends the sleep without any further advance. The sleep throws
        // CancellationError, and its wake-up is removed from the clock, so nothing is left
        // pending.
        TaskProbe<void> sleeper(clock.sleep(60s, source.token()));
        clock.advance(1s);
        source.cancel();
        QVERIFY(sleeper.isDone());
        QVERIFY_THROWS_EXCEPTION(CancellationError, sleeper.result());
        QCOMPARE(clock.pendingCount(), 0);
    }

    void sleepWithCancelledTokenThrowsWithoutWaiting() {
        ManualClock clock;
        CancelSource source;
        // The token is already cancelled, so the sleep finishes as soon as it is started.
        source.cancel();
        TaskProbe<void> sleeper(clock.sleep(1s, source.token()));
        QVERIFY(sleeper.isDone());
        QVERIFY_THROWS_EXCEPTION(CancellationError, sleeper.result());
    }

    void systemClockFiresNotEarlyAndHonoursCancel() {
        SystemClock clock;
        QElapsedTimer elapsed;
        elapsed.start();
        bool cancelledFired = false;
        qint64 firedAfterMs = -1;
        auto cancelled = clock.schedule(5ms, [&] { cancelledFired = true; });
        auto fires = clock.schedule(30ms, [&] { firedAfterMs = elapsed.elapsed(); });
        cancelled.cancel();
        // QTRY_VERIFY spins the event loop until the real timer fires. Only a lower bound of 30 ms
        // is checked, because real timers may be late but must not be early.
        QTRY_VERIFY(firedAfterMs >= 0);
        QVERIFY2(firedAfterMs >= 30, qPrintable(QString::number(firedAfterMs)));
        QVERIFY(!cancelledFired);
    }

    void systemClockSleepIsCancellable() {
        SystemClock clock;
        CancelSource source;
        // isDone() is checked straight after cancel(), with no event loop turn in between, so
        // cancellation ends a real-time sleep synchronously.
        TaskProbe<void> sleeper(clock.sleep(60s, source.token()));
        source.cancel();
        QVERIFY(sleeper.isDone());
        QVERIFY_THROWS_EXCEPTION(CancellationError, sleeper.result());
    }
};

QTEST_GUILESS_MAIN(ClockTest)
#include "tst_clock.moc"
