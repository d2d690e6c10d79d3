// A local cloud that sends whole recordings to another speech server (OpenAI-compatible), here a second
// local cloud answering through its own /v1/audio/transcriptions: the text comes from there, and from the
// built-in recogniser whenever that server does not answer.
#include "CloudFixture.h"
#include "core/cloud/CloudTranscriptionService.h"
#include "core/cloud/StreamingTranscriptionService.h"
#include "devcloud/RemoteRecognizer.h"
#include "support/TaskRunner.h"
#include "support/TestSpeech.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QTest>
#include <algorithm>

using namespace parlanote;
using namespace parlanote::test;

namespace {

const QString sentence = QStringLiteral("please send the quarterly report by friday");

// What a server logged and which paths it served, from its worker threads.
struct Watch {
    QMutex mutex;
    QStringList lines;
    QStringList served;
    void attach(devcloud::DevCloudOptions& options) {
        options.onLogLine = [this](const QString& line) {
            QMutexLocker lock(&mutex);
            lines << line;
        };
        options.onRequestServed = [this](const QString& path, int status, double) {
            QMutexLocker lock(&mutex);
            served << QStringLiteral("%1 %2").arg(path).arg(status);
        };
    }
    QString all() {
        QMutexLocker lock(&mutex);
        return lines.join(u'\n') + u'\n' + served.join(u'\n');
    }
    int count(const QString& text) {
        const QString everything = all();
        return int(everything.count(text));
    }
};

// Speech handed to a stream as a recording does, a block at a time with the event loop turning.
void feed(StreamingTranscriptionService& stream, const std::vector<int16_t>& pcm) {
    std::vector<float> samples(pcm.size());
    std::transform(pcm.begin(), pcm.end(), samples.begin(), [](int16_t sample) { return float(sample) / 32768.0f; });
    for (std::size_t at = 0; at < samples.size(); at += 1600) {
        stream.append(std::vector<float>(samples.begin() + qsizetype(at),
                                         samples.begin() + qsizetype(std::min(at + 1600, samples.size()))));
        QCoreApplication::processEvents();
    }
}

} // namespace

class DevCloudEnginesTest : public QObject {
    Q_OBJECT

private slots:
    void recordingsGoToTheEngineAndFallBackWhenItIsGone() {
        Watch watchB;
        devcloud::DevCloudOptions optionsB;
        watchB.attach(optionsB);
        auto b = std::make_unique<Cloud>(optionsB);
        const QString keyForB = b->signIn().accessToken;

        Watch watchA;
        devcloud::DevCloudOptions optionsA;
        optionsA.recognizer = devcloud::RemoteEngine{b->base(), QStringLiteral("whisper-1"), keyForB};
        watchA.attach(optionsA);
        Cloud a(optionsA);
        a.signIn();
        CloudTranscriptionService service(a.base(), *a.auth, a.transport, a.clock);
        const QString audio = speakToM4a(sentence, a.folder.path(), QStringLiteral("s"));
        QVERIFY(!audio.isEmpty());

        const QString heard = runTask(service.transcribe(audio, {}), 60000);
        qInfo("through the engine: \"%s\"", qPrintable(heard));
        QVERIFY2(wordErrorRate(sentence, heard) <= 0.35, qPrintable(heard));
        QVERIFY(watchB.all().contains("/v1/audio/transcriptions 200"));
        QVERIFY(watchA.all().contains("transcribe_engine engine=openai-compatible"));

        // The engine goes away: the same recording is recognised here, and the log says why.
        b.reset();
        const QString again = runTask(service.transcribe(audio, {}), 60000);
        QCOMPARE(again, heard);
        QVERIFY(watchA.all().contains("transcribe_engine_fallback engine=openai-compatible reason=unreachable"));
        QVERIFY(watchA.all().contains("transcribe_engine engine=builtin"));
        // The key is the engine's business alone.
        QVERIFY(!watchA.all().contains(keyForB));
    }

    // A streamed dictation's segments go to the engine while the user still speaks; finishing waits only
    // for the last. With the engine gone, the built-in words stand in.
    void streamedSegmentsGoToTheEngineAsTheyEnd() {
        Watch watchB;
        devcloud::DevCloudOptions optionsB;
        watchB.attach(optionsB);
        auto b = std::make_unique<Cloud>(optionsB);
        const QString keyForB = b->signIn().accessToken;
        Watch watchA;
        devcloud::DevCloudOptions optionsA;
        optionsA.recognizer = devcloud::RemoteEngine{b->base(), QStringLiteral("whisper-1"), keyForB};
        watchA.attach(optionsA);
        Cloud a(optionsA);
        a.signIn();
        const Speech speech = speakWithoutPauses(10, a.folder.path(), QStringLiteral("long"));
        const std::vector<int16_t> samples = samplesOfWav(speech.wav);
        QVERIFY(!samples.empty());
        CloudTranscriptionService upload(a.base(), *a.auth, a.transport, a.clock);
        StreamingTranscriptionService stream(a.base(), *a.auth, a.transport, upload);

        stream.begin({});
        feed(stream, samples);
        QTRY_VERIFY_WITH_TIMEOUT(watchB.count("/v1/audio/transcriptions 200") >= 2, 30000); // before stop
        const QString heard = runTask(stream.transcribe(a.folder.filePath("never-uploaded.m4a"), {}), 60000);
        qInfo("through the engine, streamed: \"%s\"", qPrintable(heard));
        QVERIFY2(wordErrorRate(speech.text, heard) <= 0.3, qPrintable(heard));
        QVERIFY(watchA.all().contains("transcribe_segment_sent engine=openai-compatible segment=1"));
        QVERIFY(watchA.all().contains("transcribe_engine engine=openai-compatible"));
        QVERIFY(!watchA.all().contains("transcribe_engine_fallback"));

        b.reset();
        stream.begin({});
        feed(stream, samples);
        const QString again = runTask(stream.transcribe(a.folder.filePath("never-uploaded.m4a"), {}), 60000);
        QVERIFY2(wordErrorRate(speech.text, again) <= 0.3, qPrintable(again));
        QVERIFY(watchA.all().contains("transcribe_engine_fallback engine=openai-compatible reason=unreachable"));
        QVERIFY(watchA.all().contains("transcribe_engine engine=builtin"));
        QVERIFY(!watchA.all().contains(keyForB));
    }

    // The OpenAI-compatible route: its form, its answers, and its key.
    void theOpenAiRouteAnswersLikeOne() {
        Cloud cloud;
        const QString token = cloud.signIn().accessToken;
        const std::vector<int16_t> samples = speakToSamples(sentence, cloud.folder.path(), QStringLiteral("kal16"));
        QVERIFY(!samples.empty());
        devcloud::RemoteRecognizer recognizer({cloud.base(), QStringLiteral("whisper-1"), token});
        const auto answer = recognizer.transcribe(samples, QStringLiteral("en"), {QStringLiteral("quarterly")});
        QVERIFY2(answer.text, qPrintable(answer.failure));
        QVERIFY2(wordErrorRate(sentence, *answer.text) <= 0.35, qPrintable(*answer.text));
        QCOMPARE(recognizer.models().text, std::optional(QStringLiteral("pocketsphinx-en-us")));

        const devcloud::RemoteRecognizer stranger({cloud.base(), QStringLiteral("whisper-1"), QStringLiteral("nope")});
        QCOMPARE(stranger.transcribe(samples, {}, {}).failure, QStringLiteral("status_401"));
        const devcloud::RemoteRecognizer german({cloud.base(), QStringLiteral("whisper-1"), token});
        QCOMPARE(german.transcribe(samples, QStringLiteral("de"), {}).failure, QStringLiteral("status_400"));
        // An address with "/v1" at its end is the same server.
        QUrl withVersion = cloud.base();
        withVersion.setPath(QStringLiteral("/v1/"));
        QVERIFY(devcloud::RemoteRecognizer({withVersion, QStringLiteral("whisper-1"), token})
                    .transcribe(samples, {}, {})
                    .text);
    }

    void theEngineFileIsPrivate() {
        QTemporaryDir folder;
        const QString path = folder.filePath("engines.json");
        QString error;
        QVERIFY(!devcloud::loadRemoteEngine(path, &error));
        QVERIFY(error.isEmpty()); // no file, no engine
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"recognizer\": {\"url\": \"http://127.0.0.1:9/\", \"model\": \"large-v3\", \"key\": "
                   "\"sk-secret\"}}");
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(!devcloud::loadRemoteEngine(path, &error));
        QVERIFY(error.contains("chmod 600"));
        QVERIFY(!error.contains("sk-secret"));
        error.clear();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        const auto engine = devcloud::loadRemoteEngine(path, &error);
        QVERIFY(engine);
        QCOMPARE(engine->model, QStringLiteral("large-v3"));
        QCOMPARE(engine->key, QStringLiteral("sk-secret"));
        QCOMPARE(devcloud::RemoteRecognizer(*engine).models().failure, QStringLiteral("unreachable"));
    }
};

QTEST_GUILESS_MAIN(DevCloudEnginesTest)
#include "tst_devcloudengines.moc"
