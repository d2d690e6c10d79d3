// Each service destroyed while one of its requests is on its way: the request ends with an error and
// nothing of the service is touched afterwards (AddressSanitizer reports any use after free).
#include "core/account/MeService.h"
#include "core/auth/SessionKeychain.h"
#include "core/auth/SupabaseAuthService.h"
#include "core/cloud/CloudTranscriptionService.h"
#include "core/support/Completion.h"
#include "core/vocabulary/VocabularyClient.h"
#include "support/FakeHttpTransport.h"
#include "support/ManualClock.h"
#include "support/TaskRunner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace parlanote;
using namespace parlanote::test;
using namespace std::chrono_literals;
using Reply = FakeHttpTransport::Reply;

namespace {

// An auth service whose refresh waits until the test lets it finish.
class SlowRefreshAuth final : public AuthService {
public:
    QCoro::Task<QString> currentToken(CancelToken) override { co_return QStringLiteral("token"); }
    QCoro::Task<void> refreshToken(CancelToken token) override { co_await refreshed.wait(token); }
    void signOut() override {}
    bool hasSession() override { return true; }
    Completion refreshed;
};

// What a row destroys: the service, its transport's clock, and how its request is let go on.
struct Scene {
    ManualClock clock;
    FakeHttpTransport transport{&clock};
    SlowRefreshAuth auth;
    QTemporaryDir folder;

    void letGo() {
        auth.refreshed.complete();
        clock.advance(2s);
        QCoreApplication::processEvents();
    }
};

const auto url = [] { return QUrl("http://127.0.0.1:1"); };

template <typename T>
QCoro::Task<void> discardValue(QCoro::Task<T> task) {
    (void)co_await std::move(task);
}

} // namespace

class LifetimesTest : public QObject {
    Q_OBJECT

private slots:
    void destroyedDuringARequest_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("duringRefresh"); // else while the answer is on its way
        for (const char* service : {"me", "vocabulary", "transcription", "auth"}) {
            QTest::newRow(qPrintable(QString("%1, answer on its way").arg(service))) << service << false;
            if (QByteArray(service) != "transcription" && QByteArray(service) != "auth")
                QTest::newRow(qPrintable(QString("%1, refreshing").arg(service))) << service << true;
        }
    }

    void destroyedDuringARequest() {
        QFETCH(QString, service);
        QFETCH(bool, duringRefresh);
        Scene scene;
        // The refresh comes after an unauthorized answer; otherwise the answer waits on the clock.
        const auto script = [&] {
            scene.transport.enqueue(duringRefresh ? Reply::status(401) : Reply::failure("timed_out").after(1s));
            scene.transport.enqueue(Reply::status(200, "{}"));
        };

        std::optional<TaskProbe<void>> probe;
        if (service != "auth")
            script();
        if (service == "me") {
            auto me = std::make_unique<MeService>(url, scene.auth, scene.transport);
            probe.emplace(discardValue(me->fetch()));
        } else if (service == "vocabulary") {
            auto client = std::make_unique<VocabularyClient>(url, scene.auth, scene.transport);
            probe.emplace(discardValue(client->expand("Parlanote")));
        } else if (service == "transcription") {
            const QString audio = scene.folder.filePath("a.m4a");
            QFile file(audio);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(2048, 'a'));
            file.close();
            auto cloud = std::make_unique<CloudTranscriptionService>(url(), scene.auth, scene.transport, scene.clock);
            probe.emplace(discardValue(cloud->transcribe(audio, {})));
        } else {
            SessionKeychain store(scene.folder.filePath("Parlanote"));
            const double now = scene.clock.wallNow().toMSecsSinceEpoch() / 1000.0;
            store.save({"old", "old", now + 10}); // inside the refresh margin
            scene.transport.enqueue(Reply::status(200).after(1s));
            auto auth = std::make_unique<SupabaseAuthService>(store, scene.transport, url(), "key", scene.clock);
            probe.emplace(discardValue(auth->currentToken()));
        }
        QCoreApplication::processEvents();
        QVERIFY(!probe->isDone());
        scene.letGo();
        QVERIFY(probe->waitUntilDone(2000));
        QVERIFY(probe->threw());
    }
};

QTEST_GUILESS_MAIN(LifetimesTest)
#include "tst_lifetimes.moc"
