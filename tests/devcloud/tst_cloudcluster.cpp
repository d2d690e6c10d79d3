// The local cloud as a team runs it (scripts/cloud-cluster): two instances sharing PostgreSQL behind
// HAProxy, and the application's real clients talking to the one address.
#include "RefreshRace.h"
#include "StreamFeeding.h"
#include "core/auth/AuthURLHandler.h"
#include "core/auth/LocalSignInSecret.h"
#include "core/auth/SessionKeychain.h"
#include "core/auth/SupabaseAuthService.h"
#include "core/cloud/CloudTranscriptionService.h"
#include "core/cloud/StreamingTranscriptionService.h"
#include "core/support/SystemClock.h"
#include "platform/linux/QtHttpTransport.h"
#include "support/TaskRunner.h"
#include "support/TestSpeech.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <future>
#include <httplib.h>

using namespace parlanote;
using namespace parlanote::test;

namespace {

const QString sentence = QStringLiteral("please send the quarterly report by friday");

// One instance of the cluster, reached directly (not through the balancer).
struct Instance {
    int port;
    qint64 pid;

    // A counter or gauge of its /metrics; 0 when it is not there (or the instance is gone).
    double metric(const QString& line) const {
        httplib::Client client("127.0.0.1", port);
        const auto answer = client.Get("/metrics");
        if (!answer)
            return -1;
        const QRegularExpression pattern(QStringLiteral("^") + QRegularExpression::escape(line) +
                                             QStringLiteral(" (\\S+)$"),
                                         QRegularExpression::MultilineOption);
        const auto match = pattern.match(QString::fromStdString(answer->body));
        return match.hasMatch() ? match.captured(1).toDouble() : 0;
    }
};

} // namespace

class CloudClusterTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    QUrl m_address;
    QList<Instance> m_instances;
    SystemClock m_clock;
    QtHttpTransport m_transport{m_clock};
    SessionKeychain m_sessions{m_folder.filePath("Parlanote")};
    std::unique_ptr<SupabaseAuthService> m_auth;
    std::vector<float> m_samples;
    QString m_recording;

    // Signs in through the balancer's sign-in page with the secret the cluster left for its address.
    std::optional<StoredSession> signIn() {
        QFile secret(LocalSignInSecret::path(m_address.port()));
        if (!secret.open(QIODevice::ReadOnly))
            return std::nullopt;
        httplib::Client browser("127.0.0.1", m_address.port());
        const auto page =
            browser.Post("/signin", "email=team%40example.com&secret=" + secret.readAll().trimmed().toStdString(),
                         "application/x-www-form-urlencoded");
        if (!page)
            return std::nullopt;
        return AuthURLHandler::parseCallback(QUrl(QString::fromStdString(page->get_header_value("Location"))));
    }

    double total(const QString& line) const {
        double sum = 0;
        for (const Instance& instance : m_instances)
            sum += std::max(0.0, instance.metric(line));
        return sum;
    }

private slots:
    void initTestCase() {
        m_address = QUrl(qEnvironmentVariable("PARLANOTE_CLOUD_URL"));
        QVERIFY2(m_address.isValid(), "run inside scripts/cloud-cluster");
        const QStringList pids = qEnvironmentVariable("PARLANOTE_CLOUD_PIDS").split(u' ', Qt::SkipEmptyParts);
        QCOMPARE(pids.size(), 2);
        for (int i = 0; i < pids.size(); ++i)
            m_instances << Instance{m_address.port() + i + 1, pids[i].toLongLong()};
        const auto session = signIn();
        QVERIFY(session);
        m_sessions.save(*session);
        m_auth = std::make_unique<SupabaseAuthService>(m_sessions, m_transport, m_address, QString(), m_clock);
        m_samples = floatSamples(samplesOfWav(speakToWav(sentence, m_folder.path(), "spoken")));
        m_recording = speakToM4a(sentence, m_folder.path(), "recording");
    }

    // Streamed through the balancer: every chunk reaches the instance that opened the session (by its id),
    // and the words land without an upload.
    void aDictationStreamsAndLands() {
        CloudTranscriptionService upload(m_address, *m_auth, m_transport, m_clock);
        StreamingTranscriptionService stream(m_address, *m_auth, m_transport, upload);
        stream.begin({});
        QVERIFY(stream.isStreaming());
        feed(stream, m_samples, 0, m_samples.size());
        const QString heard = runTask(stream.transcribe(m_recording, {}), 60000);
        QVERIFY2(wordErrorRate(sentence, heard) <= 0.35, qPrintable(heard));
        const QString finished =
            R"(parlanote_http_requests_total{route="/v1/transcribe/sessions/:id/finish",method="POST",status="200"})";
        QCOMPARE(total(finished), 1.0);
        QCOMPARE(total(R"(parlanote_http_requests_total{route="/v1/transcribe",method="POST",status="200"})"), 0.0);
        const QString chunks =
            R"(parlanote_http_requests_total{route="/v1/transcribe/sessions/:id/audio",method="POST",status="200"})";
        QVERIFY(m_instances[0].metric(chunks) == 0 || m_instances[1].metric(chunks) == 0);
        QVERIFY(total(chunks) > 0);
    }

    // The same refresh token at both instances at once: one new pair, and only its token works after.
    void aRefreshRaceLeavesOneValidToken() {
        const auto session = signIn();
        QVERIFY(session);
        const RaceOutcome race = raceRefreshes({m_instances[0].port, m_instances[1].port}, session->refreshToken);
        QCOMPARE(race.otherStatuses, QList<int>());
        QCOMPARE(race.winners.size(), 1);
        QCOMPARE(refreshAt(m_address.port(), race.winners.first()).status, 200);
        QCOMPARE(refreshAt(m_address.port(), session->refreshToken).status, 400);
    }

    // Last: an instance goes. The one holding an open stream is killed halfway through the dictation; the
    // application uploads the recording instead, and the words land through the other instance.
    void losingTheStreamsInstanceFallsBackToTheUpload() {
        CloudTranscriptionService upload(m_address, *m_auth, m_transport, m_clock);
        StreamingTranscriptionService stream(m_address, *m_auth, m_transport, upload);
        stream.begin({});
        feed(stream, m_samples, 0, m_samples.size() / 2);
        const QString open = QStringLiteral("parlanote_open_streams");
        QTRY_COMPARE(total(open), 1.0);
        const int holder = m_instances[0].metric(open) == 1 ? 0 : 1;
        const double uploadsBefore =
            total(R"(parlanote_http_requests_total{route="/v1/transcribe",method="POST",status="200"})");
        QCOMPARE(::kill(pid_t(m_instances[holder].pid), SIGKILL), 0);
        feed(stream, m_samples, m_samples.size() / 2, m_samples.size());
        const QString heard = runTask(stream.transcribe(m_recording, {}), 60000);
        QVERIFY2(wordErrorRate(sentence, heard) <= 0.35, qPrintable(heard));
        QCOMPARE(m_instances[1 - holder].metric(
                     R"(parlanote_http_requests_total{route="/v1/transcribe",method="POST",status="200"})"),
                 uploadsBefore + 1);
    }
};

QTEST_GUILESS_MAIN(CloudClusterTest)
#include "tst_cloudcluster.moc"
