#include "app/SingleInstance.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFuture>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace parlanote;
using Handover = SingleInstance::Handover;

namespace {

// A second launch runs in its own process; here it runs on a thread of its own, so that the instance's
// event loop can answer it.
QFuture<Handover> launch(const QString& path, const QStringList& arguments, QString* reply = nullptr) {
    return QtConcurrent::run([=] { return SingleInstance::handOver(path, arguments, reply); });
}

// Lets the instance's event loop run until the launch is done (a safety limit keeps a broken test
// from hanging).
Handover finished(QFuture<Handover>& future) {
    QDeadlineTimer limit(10000);
    while (!future.isFinished() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.isFinished() ? future.result() : Handover::unanswered;
}

// A socket file nobody listens on, as a killed instance leaves it.
void leaveStaleSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), native.size());
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath("instance"); }

private slots:
    void cleanup() { QFile::remove(path()); }

    // A callback URL far longer than a page of text still reaches the running instance whole.
    void longArgumentsReachTheInstance() {
        SingleInstance first(path());
        QCOMPARE(first.claimOrHandOver({}), Handover::noInstance);
        QStringList received;
        first.onArguments = [&](const QStringList& arguments) {
            received = arguments;
            return QStringLiteral("done");
        };
        const QString url =
            "parlanote-auth://auth/callback?access_token=a&refresh_token=r&pad=" + QString(100 * 1024, u'x');
        QString reply;
        QFuture<Handover> second = launch(path(), {url, "--toggle"}, &reply);
        QCOMPARE(finished(second), Handover::delivered);
        QCOMPARE(received, (QStringList{url, "--toggle"}));
        QCOMPARE(reply, QStringLiteral("done"));
    }

    // A message over the limit is refused, and the instance keeps its socket and keeps answering.
    void oversizedMessageIsRefusedAndTheInstanceStays() {
        SingleInstance first(path());
        QCOMPARE(first.claimOrHandOver({}), Handover::noInstance);
        int calls = 0;
        first.onArguments = [&](const QStringList&) { return QString::number(++calls); };
        QFuture<Handover> huge = launch(path(), {QString(SingleInstance::maxMessageBytes, u'x')});
        QCOMPARE(finished(huge), Handover::unanswered);
        QFuture<Handover> next = launch(path(), {"--toggle"});
        QCOMPARE(finished(next), Handover::delivered);
        QCOMPARE(calls, 1);
    }

    // An instance that does not answer in time (its main thread busy) keeps its socket: a second claim
    // neither replaces it nor starts listening.
    void busyInstanceIsNeverTakenOver() {
        SingleInstance first(path());
        QCOMPARE(first.claimOrHandOver({}), Handover::noInstance);
        SingleInstance second(path());
        // Same thread: the first cannot answer while the second waits.
        QCOMPARE(second.claimOrHandOver({"--toggle"}, std::chrono::milliseconds(200)), Handover::unanswered);
        QVERIFY(!second.isListening());
        QStringList received;
        first.onArguments = [&](const QStringList& arguments) {
            received += arguments;
            return QString();
        };
        QFuture<Handover> later = launch(path(), {"--cancel"});
        QCOMPARE(finished(later), Handover::delivered);
        QVERIFY(received.contains("--cancel"));
    }

    // The updated program starts while the old one quits: once the old one stopped listening, the new one
    // is the instance at once, and nothing is handed to the old one.
    void aRelaunchTakesOverFromAQuittingInstance() {
        SingleInstance old(path());
        QCOMPARE(old.claimOrHandOver({}), Handover::noInstance);
        int handed = 0;
        old.onArguments = [&](const QStringList&) {
            ++handed;
            return QString();
        };
        old.stopListening();
        SingleInstance relaunched(path());
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(relaunched.claimOrHandOver({}, std::chrono::seconds(30)), Handover::noInstance);
        QVERIFY(relaunched.isListening());
        QVERIFY(timer.elapsed() < 5000);
        QCOMPARE(handed, 0);
    }

    void socketOfAKilledInstanceIsReplaced() {
        leaveStaleSocket(path());
        QVERIFY(QFile::exists(path()));
        QCOMPARE(SingleInstance::handOver(path(), {"--toggle"}), Handover::noInstance);
        SingleInstance instance(path());
        QCOMPARE(instance.claimOrHandOver({}), Handover::noInstance);
        QVERIFY(instance.isListening());
        QFuture<Handover> second = launch(path(), {});
        QCOMPARE(finished(second), Handover::delivered);
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
