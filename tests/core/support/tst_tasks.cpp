/*
 * Tests running coroutines in the background. TaskSlot holds one cancellable task at a time,
 * cancelling the old one when a new one starts or when the slot is destroyed. startDetached logs
 * any exception that escapes a task, and MainQueue::post runs work on the main thread's event
 * loop, dropping it if its context object has been destroyed. ManualClock decides when the sleeps
 * inside tasks end, and CapturingLogSink collects log records so their level and text can be
 * checked.
 */
#include "core/support/CancellationError.h"
#include "core/support/MainQueue.h"
#include "core/support/TaskSlot.h"
#include "core/support/TransportError.h"
#include "support/CapturingLogSink.h"
#include "support/ManualClock.h"

#include <QTest>
#include <QThread>

using namespace parlanote;
using namespace parlanote::test;
using namespace std::chrono_literals;

namespace {

// Coroutines take what they use as parameters: a coroutine lambda's captures die with the lambda.
QCoro::Task<void> sleepAndRecord(Clock& clock, CancelToken token, QStringList& events, QString name) {
    // The outcome is recorded before the exception is rethrown, so the task still ends as
    // cancelled while the test can see that the cancellation reached it.
    try {
        co_await clock.sleep(1s, token);
        events << name + QStringLiteral(" finished");
    } catch (const CancellationError&) {
        events << name + QStringLiteral(" cancelled");
        throw;
    }
}

// The failure comes only after 1 s on the manual clock, so the test can first check that nothing
// has been logged yet.
QCoro::Task<void> sleepThenFail(Clock& clock) {
    co_await clock.sleep(1s);
    throw TransportError(QStringLiteral("timed_out"));
}

// The co_return makes this a coroutine, so the throw happens inside the coroutine body and not at
// the call site.
QCoro::Task<void> failAtOnce() {
    throw std::runtime_error("boom");
    co_return;
}

} // namespace

class TasksTest : public QObject {
    Q_OBJECT

private slots:
    void startingANewTaskCancelsThePreviousOne() {
        ManualClock clock;
        TaskSlot slot(LogCategory::Flow, QStringLiteral("dictation"));
        QStringList events;
        // This builds the factory that TaskSlot calls with its own CancelToken, so each started
        // task can be cancelled by the slot.
        auto work = [&](QString name) {
            return [&, name](CancelToken token) { return sleepAndRecord(clock, token, events, name); };
        };
        slot.start(work(QStringLiteral("first")));
        QVERIFY(slot.isRunning());
        // Starting the second task cancels the first synchronously, so "first cancelled" is
        // recorded before start() returns.
        slot.start(work(QStringLiteral("second")));
        QCOMPARE(events, QStringList{"first cancelled"});
        QVERIFY(slot.isRunning());

        // Only the second sleep is still waiting, so after 1 s it finishes and the slot reports
        // nothing running.
        clock.advance(1s);
        QCOMPARE(events, (QStringList{"first cancelled", "second finished"}));
        QVERIFY(!slot.isRunning());
    }

    void destroyingTheSlotCancelsItsTask() {
        ManualClock clock;
        QStringList events;
        {
            // Destroying the slot at the end of this scope cancels the task at once, which also
            // removes its sleep from the clock.
            TaskSlot slot(LogCategory::Flow, QStringLiteral("dictation"));
            slot.start([&](CancelToken token) { return sleepAndRecord(clock, token, events, QStringLiteral("task")); });
        }
        QCOMPARE(events, QStringList{"task cancelled"});
        QCOMPARE(clock.pendingCount(), 0);
    }

    void escapingExceptionIsLoggedNotLost() {
        CapturingLogSink log;
        ManualClock clock;
        // The logged record uses the lowercase category name, the task name and the exception's
        // class name, and it appears only once the failure happens.
        startDetached(sleepThenFail(clock), LogCategory::Menu, QStringLiteral("account_ping"));
        QVERIFY(log.records().isEmpty());
        clock.advance(1s);
        QVERIFY(log.contains(QStringLiteral("menu"), LogLevel::Error,
                             QStringLiteral("task_failed name=account_ping type=TransportError")));
    }

    void foreignExceptionIsLoggedWithItsTypeName() {
        CapturingLogSink log;
        // failAtOnce fails on its first run, so the record already exists when startDetached
        // returns. std::runtime_error is reported as runtime_error.
        startDetached(failAtOnce(), LogCategory::App, QStringLiteral("launch"));
        QCOMPARE(log.messages(QStringLiteral("app")),
                 QStringList{QStringLiteral("task_failed name=launch type=runtime_error")});
    }

    void cancellationIsNotAnError() {
        CapturingLogSink log;
        TaskSlot slot(LogCategory::Flow, QStringLiteral("dictation"));
        ManualClock clock;
        // A cancelled task yields exactly one Debug record and no Error record.
        slot.start([&](CancelToken token) { return clock.sleep(1s, token); });
        slot.cancel();
        const auto records = log.records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().level, LogLevel::Debug);
        QCOMPARE(records.first().message, QStringLiteral("task_cancelled name=dictation"));
    }

    void mainQueueRunsWorkOnTheMainThread() {
        QThread* ranOn = nullptr;
        // The worker thread posts its work and is joined and deleted before any check. ranOn is
        // still null afterwards because the work runs only when the main event loop turns, which
        // QTRY_VERIFY then provides.
        QThread* worker = QThread::create([&] { MainQueue::post([&] { ranOn = QThread::currentThread(); }); });
        worker->start();
        worker->wait();
        delete worker;
        QVERIFY(ranOn == nullptr);
        QTRY_VERIFY(ranOn != nullptr);
        QCOMPARE(ranOn, QThread::currentThread());
    }

    void mainQueueDropsWorkForADestroyedContext() {
        bool ran = false;
        auto* context = new QObject;
        // The context is deleted before the event loop runs, so the posted work must never run.
        MainQueue::post(context, [&] { ran = true; });
        delete context;
        QCoreApplication::processEvents();
        QVERIFY(!ran);
    }
};

QTEST_GUILESS_MAIN(TasksTest)
#include "tst_tasks.moc"
