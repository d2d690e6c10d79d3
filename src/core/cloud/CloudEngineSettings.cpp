/*
 * Reads, writes and tests the recognizer and processor engine settings on the server's _engines
 * endpoints. load, save and test each name a method, a path and a body and pass them to call. call
 * gets an access token, sends a JSON request marked with X-Parlanote-Settings, validates the
 * response and returns its body as an object. choicesFrom and toJson translate between that JSON
 * and EngineChoice. offeredAt answers true only for a loopback host.
 */
#include "core/cloud/CloudEngineSettings.h"

#include "core/cloud/AuthorizedCall.h"
#include "core/cloud/ResponseMapper.h"
#include "core/support/CancelToken.h"
#include "core/support/UrlPaths.h"
#include "core/system/HttpTransport.h"

#include <QHostAddress>
#include <QJsonDocument>

namespace parlanote {

namespace {

EngineChoice choiceFrom(const QJsonObject& engine) {
    EngineChoice choice;
    // Any engine other than "openai-compatible", including a missing one, reads as built-in. A
    // missing url, model or key_set becomes an empty string or false.
    choice.server = engine.value(QStringLiteral("engine")).toString() == u"openai-compatible";
    choice.url = engine.value(QStringLiteral("url")).toString();
    choice.model = engine.value(QStringLiteral("model")).toString();
    choice.keySet = engine.value(QStringLiteral("key_set")).toBool();
    return choice;
}

} // namespace

CloudEngineSettings::CloudEngineSettings(QUrl baseURL, AuthService& auth, HttpTransport& transport)
    : m_baseURL(std::move(baseURL))
    , m_auth(auth)
    , m_transport(transport) {}

bool CloudEngineSettings::offeredAt(const QUrl& baseURL) {
    const QString host = baseURL.host();
    return host == u"localhost" || QHostAddress(host).isLoopback();
}

EngineChoices CloudEngineSettings::choicesFrom(const QJsonObject& reply) {
    // A missing recognizer or processor object reads as an empty object, and so as the built-in
    // engine.
    return {choiceFrom(reply.value(QStringLiteral("recognizer")).toObject()),
            choiceFrom(reply.value(QStringLiteral("processor")).toObject())};
}

QJsonObject CloudEngineSettings::toJson(const EngineChoice& choice) {
    // The built-in engine is sent as its engine name alone; url, model and any key are left out.
    if (!choice.server)
        return {{QStringLiteral("engine"), QStringLiteral("builtin")}};
    QJsonObject engine{{QStringLiteral("engine"), QStringLiteral("openai-compatible")},
                       {QStringLiteral("url"), choice.url},
                       {QStringLiteral("model"), choice.model}};
    // A key field is sent only when a new key was entered; otherwise the object has no key at all.
    if (choice.newKey)
        engine.insert(QStringLiteral("key"), *choice.newKey);
    return engine;
}

// Arguments of a co_await are named first: g++ 12 mishandles temporaries inside one.
QCoro::Task<EngineChoices> CloudEngineSettings::load() {
    const QByteArray method = "GET";
    const QString path = QStringLiteral("_engines");
    const QJsonObject none;
    const QJsonObject reply = co_await call(method, path, none);
    co_return choicesFrom(reply);
}

QCoro::Task<EngineChoices> CloudEngineSettings::save(EngineChoices choices) {
    const QByteArray method = "PUT";
    const QString path = QStringLiteral("_engines");
    const QJsonObject body{{QStringLiteral("recognizer"), toJson(choices.recognizer)},
                           {QStringLiteral("processor"), toJson(choices.processor)}};
    const QJsonObject reply = co_await call(method, path, body);
    co_return choicesFrom(reply);
}

QCoro::Task<EngineCheck> CloudEngineSettings::test(Role role, EngineChoice choice) {
    QJsonObject body = toJson(choice);
    body.insert(QStringLiteral("role"),
                role == Role::recognizer ? QStringLiteral("recognizer") : QStringLiteral("processor"));
    const QByteArray method = "POST";
    const QString path = QStringLiteral("_engines/test");
    const QJsonObject reply = co_await call(method, path, body);
    const bool reached = reply.value(QStringLiteral("reached")).toBool();
    // Both outcomes come back in one string field: "models" when reached, "failure" when not. E.g.
    // {"reached":false,"failure":"timeout"} gives {false, "timeout"}.
    co_return EngineCheck{reached,
                          reply.value(reached ? QStringLiteral("models") : QStringLiteral("failure")).toString()};
}

QCoro::Task<QJsonObject> CloudEngineSettings::call(QByteArray method, QString path, QJsonObject body) {
    // No cancellation reaches these calls: the token fetch and the send both get this default
    // token.
    const CancelToken never;
    // An auth failure becomes CloudError::fromAuthFailure. No refresh-and-retry follows an
    // unauthorized answer here.
    const QString accessToken = co_await cloudAccessToken(m_auth, never);
    HttpRequest request{.method = method,
                        .url = appendingPath(m_baseURL, path),
                        .headers = {{"Authorization", "Bearer " + accessToken.toUtf8()},
                                    {"Accept", "application/json"},
                                    {"Content-Type", "application/json"},
                                    {"X-Parlanote-Settings", "1"}},
                        .body = method == "GET" ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact),
                        .timeout = requestTimeout};
    const HttpResponse response = co_await m_transport.send(std::move(request), never);
    // The response passes ResponseMapper::validate before its body is read. A body that is not a
    // JSON object gives an empty QJsonObject, which choicesFrom reads as two built-in engines.
    ResponseMapper::validate(response);
    co_return QJsonDocument::fromJson(response.body).object();
}

} // namespace parlanote
