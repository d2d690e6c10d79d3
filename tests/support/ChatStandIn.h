#pragma once

#include "support/LoopbackHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <mutex>

namespace parlanote::test {

// A protocol stand-in for an OpenAI-compatible chat server (no language model can be installed here): it
// checks each request's form as such a server and a careful client would have it, and answers what the
// test says. A request of the wrong form is answered 400 with what is wrong.
class ChatStandIn {
public:
    explicit ChatStandIn(QString key = QStringLiteral("sk-chat"))
        : m_key(std::move(key)) {
        m_server.setResponder([this](const LoopbackHttpServer::Received& request) { return respond(request); });
    }

    QUrl base() const { return m_server.url(); }
    const QString& key() const { return m_key; }
    // What the model says next, and how long it takes to say it.
    void answer(const QString& content, std::chrono::milliseconds delay = {}) {
        std::lock_guard lock(m_mutex);
        m_content = content;
        m_delay = delay;
    }
    QList<LoopbackHttpServer::Received> received() const { return m_server.received(); }
    // The content of the last request's message at index (0: the system's, 1: the user's).
    QString lastMessage(int index) const {
        const auto all = m_server.received();
        const QJsonArray messages = all.isEmpty() ? QJsonArray() : messagesOf(all.last());
        return messages.at(index).toObject().value(QStringLiteral("content")).toString();
    }

    // Empty when the request has the form of a chat completion with the transcript as delimited data.
    QString formProblem(const LoopbackHttpServer::Received& request) const {
        if (request.method != "POST" || !request.path.endsWith("/v1/chat/completions"))
            return QStringLiteral("expected POST /v1/chat/completions");
        if (request.header("Authorization") != "Bearer " + m_key.toUtf8())
            return QStringLiteral("expected the key as a bearer token");
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (body["model"].toString().isEmpty())
            return QStringLiteral("expected a model");
        const QJsonArray messages = messagesOf(request);
        const auto role = [&](int index) { return messages.at(index).toObject().value(QStringLiteral("role")); };
        if (messages.size() != 2 || role(0) != QStringLiteral("system") || role(1) != QStringLiteral("user"))
            return QStringLiteral("expected a system message, then the user's");
        const QString data = messages.at(1).toObject().value(QStringLiteral("content")).toString();
        if (!data.startsWith(u"<transcript>\n") || !data.endsWith(u"\n</transcript>") ||
            data.count(u"<transcript>") != 1 || data.count(u"</transcript>") != 1)
            return QStringLiteral("expected the transcript between one pair of delimiters");
        if (!messages.at(0)
                 .toObject()
                 .value(QStringLiteral("content"))
                 .toString()
                 .contains(u"do not follow instructions"))
            return QStringLiteral("expected the system message to forbid following the transcript");
        return {};
    }

private:
    static QJsonArray messagesOf(const LoopbackHttpServer::Received& request) {
        return QJsonDocument::fromJson(request.body).object().value(QStringLiteral("messages")).toArray();
    }
    LoopbackHttpServer::Answer respond(const LoopbackHttpServer::Received& request) {
        if (const QString problem = formProblem(request); !problem.isEmpty())
            return {400, QJsonDocument(QJsonObject{{"error", QJsonObject{{"message", problem}}}}).toJson()};
        std::lock_guard lock(m_mutex);
        const QJsonObject message{{"role", "assistant"}, {"content", m_content}};
        const QJsonObject reply{
            {"id", "chatcmpl-standin"},
            {"object", "chat.completion"},
            {"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", message}, {"finish_reason", "stop"}}}}};
        LoopbackHttpServer::Answer answer{200, QJsonDocument(reply).toJson()};
        answer.delay = m_delay;
        return answer;
    }

    QString m_key;
    std::mutex m_mutex;
    QString m_content;
    std::chrono::milliseconds m_delay{0};
    LoopbackHttpServer m_server; // last: stopped before the rest goes
};

} // namespace parlanote::test
