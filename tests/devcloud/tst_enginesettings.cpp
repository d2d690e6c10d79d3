// The settings page's engine section, through the application's client, against a real local cloud: the
// engines the user sets are saved for the owner alone, used at once, and their keys never come back.
#include "CloudFixture.h"
#include "core/cloud/CloudEngineSettings.h"
#include "devcloud/EngineFile.h"
#include "support/ChatStandIn.h"
#include "ui/panel/pages/EnginesSection.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QTest>

using namespace parlanote;
using namespace parlanote::test;

namespace {

// A local cloud whose engine file is in a folder of the test's, with every line it logs kept.
struct EngineCloud {
    QTemporaryDir config;
    QMutex mutex;
    QStringList logged;
    std::unique_ptr<Cloud> cloud;
    QString token;
    EngineCloud() {
        devcloud::DevCloudOptions options;
        options.engineFile = config.filePath("engines.json");
        options.onLogLine = [this](const QString& line) {
            QMutexLocker lock(&mutex);
            logged << line;
        };
        cloud = std::make_unique<Cloud>(options);
        token = cloud->signIn().accessToken;
    }
    QString log() {
        QMutexLocker lock(&mutex);
        return logged.join(u'\n');
    }
    httplib::Headers asTheApp() const {
        httplib::Headers headers = cloud->bearer(token);
        headers.emplace("X-Parlanote-Settings", "1");
        return headers;
    }
};

QList<QLineEdit*> fieldsOf(EnginesSection& section) {
    return section.findChildren<QLineEdit*>();
}

QPushButton* button(EnginesSection& section, const QString& text, int index = 0) {
    QList<QPushButton*> found;
    for (QPushButton* candidate : section.findChildren<QPushButton*>())
        if (candidate->text() == text)
            found << candidate;
    return found.value(index);
}

} // namespace

class EngineSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void theSectionSetsTheLocalCloudsEngines() {
        EngineCloud e;
        ChatStandIn chat;
        chat.answer(QStringLiteral("Please send the report by Friday."));
        CloudEngineSettings client(e.cloud->base(), *e.cloud->auth, e.cloud->transport);
        QVERIFY(CloudEngineSettings::offeredAt(e.cloud->base()));
        QVERIFY(!CloudEngineSettings::offeredAt(QUrl("https://api.example.com")));
        EnginesSection section(client);
        QTRY_COMPARE(section.status(), QString()); // loaded
        QCOMPARE(section.choices(), EngineChoices());

        // Clean-up goes to the language model: its address, model and key, saved.
        button(section, "OpenAI-compatible server", 1)->click();
        const QList<QLineEdit*> fields = fieldsOf(section); // speech: url, model, key; then clean-up's
        QCOMPARE(fields.size(), 6);
        fields[3]->setText(chat.base().toString());
        fields[4]->setText("llama3.2");
        fields[5]->setText(chat.key());
        section.save();
        QTRY_COMPARE(section.status(), EnginesSection::savedText());
        QVERIFY(section.choices().processor.server);
        QVERIFY(section.choices().processor.keySet);
        QCOMPARE(fields[5]->text(), QString()); // the key is not shown again
        QCOMPARE(fields[5]->placeholderText(), QStringLiteral("Key saved"));

        // Saved for the owner alone, and used from the next request on.
        const QString file = e.config.filePath("engines.json");
        QCOMPARE(QFile::permissions(file) &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QString error;
        QCOMPARE(devcloud::EngineFile::load(file, &error).processor->key, chat.key());
        const auto processed = e.cloud->raw->Post("/v1/process", e.cloud->bearer(e.token),
                                                  R"({"text":"um so please send the report by friday","mode":"clean"})",
                                                  "application/json");
        QCOMPARE(processed->get_header_value("X-Parlanote-Engine"), std::string("openai-compatible"));
        QVERIFY(processed->body.find("Please send the report by Friday.") != std::string::npos);

        // Test: the speech server (this local cloud itself) answers; the chat stand-in lists no models.
        button(section, "OpenAI-compatible server", 0)->click();
        fields[0]->setText(e.cloud->base().toString());
        fields[2]->setText(e.token);
        section.test();
        QTRY_VERIFY(section.status().contains("Speech to text: answered, offers pocketsphinx-en-us."));
        QVERIFY(section.status().contains("Clean-up and translation: no answer (status_400)."));

        // A key goes in and is never answered or logged.
        const auto described = e.cloud->raw->Get("/_engines", e.asTheApp());
        QCOMPARE(described->status, 200);
        QVERIFY(described->body.find(chat.key().toStdString()) == std::string::npos);
        QVERIFY(described->body.find("\"key_set\":true") != std::string::npos);
        QVERIFY(!e.log().contains(chat.key()));
        QVERIFY(e.log().contains("engines_changed recognizer=builtin processor=openai-compatible"));

        // Opened again, the section shows what was saved.
        EnginesSection reopened(client);
        QTRY_COMPARE(reopened.choices().processor.url, chat.base().toString());
        QCOMPARE(fieldsOf(reopened)[3]->text(), chat.base().toString());
        QCOMPARE(reopened.choices().processor.model, QStringLiteral("llama3.2"));
    }

    // Saved again without a key for the same address, the key stays; built in again, it is gone.
    void anUnchangedKeyStays() {
        EngineCloud e;
        const QJsonObject withKey{
            {"processor",
             QJsonObject{{"engine", "openai-compatible"}, {"url", "http://127.0.0.1:11434"}, {"key", "sk-kept"}}}};
        const auto put = [&](const QJsonObject& body) {
            return e.cloud->raw->Put("/_engines", e.asTheApp(), QJsonDocument(body).toJson().toStdString(),
                                     "application/json");
        };
        QCOMPARE(put(withKey)->status, 200);
        const QJsonObject again{
            {"processor",
             QJsonObject{{"engine", "openai-compatible"}, {"url", "http://127.0.0.1:11434"}, {"model", "qwen2.5"}}}};
        QCOMPARE(put(again)->status, 200);
        QString error;
        const QString file = e.config.filePath("engines.json");
        QCOMPARE(devcloud::EngineFile::load(file, &error).processor->key, QStringLiteral("sk-kept"));
        QCOMPARE(devcloud::EngineFile::load(file, &error).processor->model, QStringLiteral("qwen2.5"));
        QCOMPARE(put(QJsonObject{{"recognizer", QJsonObject{{"engine", "nonsense"}}}})->status, 400);
        QCOMPARE(
            put(QJsonObject{{"processor", QJsonObject{{"engine", "openai-compatible"}, {"url", "ftp://x"}}}})->status,
            400);
        QCOMPARE(put(QJsonObject())->status, 200);
        QVERIFY(!devcloud::EngineFile::load(file, &error).processor);
    }

    // The route answers the application on this machine alone: the header, the token, no browser page.
    void theRouteIsTheOwnersAlone() {
        EngineCloud e;
        QCOMPARE(e.cloud->raw->Get("/_engines", e.cloud->bearer(e.token))->status, 404);
        httplib::Headers fromAPage = e.asTheApp();
        fromAPage.emplace("Origin", "http://example.com");
        QCOMPARE(e.cloud->raw->Get("/_engines", fromAPage)->status, 404);
        QCOMPARE(e.cloud->raw->Get("/_engines", {{"X-Parlanote-Settings", "1"}})->status, 401);
        QCOMPARE(e.cloud->raw->Get("/_engines", e.asTheApp())->status, 200);
        // A local cloud without an engine file to save to has no such route.
        Cloud plain;
        const QString token = plain.signIn().accessToken;
        httplib::Headers headers = plain.bearer(token);
        headers.emplace("X-Parlanote-Settings", "1");
        QCOMPARE(plain.raw->Get("/_engines", headers)->status, 404);
    }
};

QTEST_MAIN(EngineSettingsTest)
#include "tst_enginesettings.moc"
