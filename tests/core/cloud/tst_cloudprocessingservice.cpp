/*
 * Tests the text-processing client against a scripted transport and a fake auth service, whose
 * tokens the tests expect as token-1 and, after a refresh, token-2. Each test queues replies or
 * installs a handler, calls process through runTask or a TaskProbe, and then checks the JSON body,
 * the headers, the error thrown and the number of requests. The last tests call the
 * DictationRequests builders directly to see which settings reach the transcription and processing
 * requests.
 */
#include "core/cloud/CloudError.h"
#include "core/cloud/CloudProcessingService.h"
#include "core/flow/DictationRequests.h"
#include "support/CapturingLogSink.h"
#include "support/FakeAuthService.h"
#include "support/FakeHttpTransport.h"
#include "support/ManualClock.h"
#include "support/TaskRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace parlanote;
using namespace parlanote::test;
using namespace std::chrono_literals;
using Reply = FakeHttpTransport::Reply;

namespace {

// service is declared last because it holds auth and transport, which must already be built.
struct Processing {
    ManualClock clock;
    FakeHttpTransport transport{&clock};
    FakeAuthService auth;
    CapturingLogSink log;
    CloudProcessingService service{QUrl("https://api.example.com"), auth, transport};

    // Decodes the body of the index-th recorded request as a JSON object for whole-object
    // comparison.
    QJsonObject sentJson(int index = 0) const {
        return QJsonDocument::fromJson(transport.requests().at(index).body).object();
    }
};

// Reads the CloudError out of the probe through thrownOr, with a decodingFailed error as the
// fallback value.
CloudError cloudErrorOf(TaskProbe<QString>& probe) {
    return thrownOr(probe, CloudError::decodingFailed("no CloudError thrown"));
}

} // namespace

class CloudProcessingServiceTest : public QObject {
    Q_OBJECT

private slots:
    // A raw request sends exactly four keys. Both language keys are present as JSON null rather
    // than left out, and no vocabulary or tone key appears.
    void rawRequestHasFourKeys() {
        Processing p;
        p.transport.enqueue(Reply::status(200, R"({"text":"Hello."})"));
        const ProcessingRequest request{"hello", ProcessingRequest::Mode::raw};
        QCOMPARE(runTask(p.service.process(request)), QStringLiteral("Hello."));

        const HttpRequest& sent = p.transport.requests().at(0);
        QCOMPARE(sent.url, QUrl("https://api.example.com/v1/process"));
        QCOMPARE(sent.timeout, Duration(60s));
        QCOMPARE(sent.headers, (HttpHeaders{{"Authorization", "Bearer token-1"},
                                            {"Accept", "application/json"},
                                            {"Content-Type", "application/json"}}));
        QCOMPARE(p.sentJson(), (QJsonObject{{"text", "hello"},
                                            {"mode", "raw"},
                                            {"source_language", QJsonValue::Null},
                                            {"target_language", QJsonValue::Null}}));
    }

    // Translating to de with a vocabulary and formal tone adds vocabulary as an object of arrays
    // and tone by name. source_language stays null because none was given.
    void translateCarriesTargetToneAndVocabulary() {
        Processing p;
        p.transport.enqueue(Reply::status(200, R"({"text":"Hallo."})"));
        const ProcessingRequest request =
            DictationRequests::processing("hello", ProcessingRequest::Mode::translate, std::nullopt, "de",
                                          VocabularySnapshot{{"Zoë", {"Zoe"}}}, Tone::formal);
        runTask(p.service.process(request));
        QCOMPARE(p.sentJson(), (QJsonObject{{"text", "hello"},
                                            {"mode", "translate"},
                                            {"source_language", QJsonValue::Null},
                                            {"target_language", "de"},
                                            {"vocabulary", QJsonObject{{"Zoë", QJsonArray{"Zoe"}}}},
                                            {"tone", "formal"}}));
    }

    // The handler answers 401 every time. The first 401 causes one token refresh and a resend, and
    // the second ends the call with authError, so exactly two requests go out.
    void unauthorizedTwiceEndsWithAuthError() {
        Processing p;
        p.transport.setHandler([](const HttpRequest&) { return Reply::status(401); });
        TaskProbe<QString> probe(p.service.process({"hello", ProcessingRequest::Mode::clean}));
        QVERIFY(cloudErrorOf(probe) == CloudError::authError());
        QCOMPARE(p.transport.requests().size(), 2);
        // Header 0 is Authorization, so the resend carries the refreshed token.
        QCOMPARE(p.transport.requests().at(1).headers.at(0).second, QByteArray("Bearer token-2"));
    }

    // A 503, a 200 reply without text, and an offline failure each end the call after one attempt
    // with the matching error.
    void failuresAreNotRetried_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<CloudError>("error");
        QTest::newRow("503") << 503 << "" << CloudError::serverError(503);
        QTest::newRow("no text") << 200 << "" << CloudError::decodingFailed("the reply has no text");
        QTest::newRow("offline") << 0 << "not_connected_to_internet"
                                 << CloudError::network("not_connected_to_internet");
    }

    void failuresAreNotRetried() {
        QFETCH(int, status);
        QFETCH(QString, failure);
        QFETCH(CloudError, error);
        Processing p;
        // The handler captures the row's values by reference. The status reply's body has a mode
        // but no text field, which is what turns a 200 into decodingFailed.
        p.transport.setHandler([&](const HttpRequest&) {
            return failure.isEmpty() ? Reply::status(status, R"({"mode":"raw"})") : Reply::failure(failure);
        });
        TaskProbe<QString> probe(p.service.process({"hello", ProcessingRequest::Mode::raw}));
        QVERIFY(cloudErrorOf(probe) == error);
        QCOMPARE(p.transport.requests().size(), 1);
    }

    // Reply::hang never answers, so only cancellation ends the call. Here it comes out as
    // network("cancelled") rather than CancellationError, and is logged with the cancelled code.
    void cancelledCallIsANetworkError() {
        Processing p;
        p.transport.enqueue(Reply::hang());
        CancelSource source;
        TaskProbe<QString> probe(p.service.process({"hello", ProcessingRequest::Mode::raw}, source.token()));
        source.cancel();
        QVERIFY(cloudErrorOf(probe) == CloudError::network("cancelled"));
        QCOMPARE(p.log.messages("cloud.process"), QStringList{"process_network_error code=cancelled"});
    }

    // The language list holds one entry per mode. transcribe picks fr, cleanup picks the empty
    // slot and so sends no language, and translation picks ja.
    void requestBuildersFollowTheSettings_data() {
        QTest::addColumn<OutputMode>("outputMode");
        QTest::addColumn<QString>("language");
        QTest::newRow("transcribe") << OutputMode::transcribe << "fr";
        QTest::newRow("cleanup") << OutputMode::cleanup << "";
        QTest::newRow("translation") << OutputMode::translation << "ja";
    }

    void requestBuildersFollowTheSettings() {
        QFETCH(OutputMode, outputMode);
        QFETCH(QString, language);
        // The RMS bucket and request key pass through unchanged whatever the mode.
        const auto request = DictationRequests::transcription(
            outputMode, {TargetLanguage::fr, std::nullopt, TargetLanguage::ja}, std::nullopt, "loud", "KEY");
        QCOMPARE(request.language.value_or(""), language);
        QCOMPARE(request.audioRmsBucket, std::optional<QString>("loud"));
        QCOMPARE(request.requestKey, std::optional<QString>("KEY"));
    }

    // Tone is only sent when it can change the text. Raw mode drops even formal, clean mode drops
    // preserve, and clean mode with casual sends "casual".
    void toneIsLeftOutForRawTextAndPreserve() {
        using Mode = ProcessingRequest::Mode;
        QCOMPARE(DictationRequests::processing("t", Mode::raw, {}, {}, {}, Tone::formal).tone, std::nullopt);
        QCOMPARE(DictationRequests::processing("t", Mode::clean, {}, {}, {}, Tone::preserve).tone, std::nullopt);
        QCOMPARE(DictationRequests::processing("t", Mode::clean, {}, {}, {}, Tone::casual).tone,
                 std::optional<QString>("casual"));
    }
};

Q_DECLARE_METATYPE(CloudError)
QTEST_GUILESS_MAIN(CloudProcessingServiceTest)
#include "tst_cloudprocessingservice.moc"
