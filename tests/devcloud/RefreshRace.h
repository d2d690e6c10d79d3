#pragma once

#include <QJsonDocument>
#include <QList>
#include <QString>
#include <QStringList>
#include <future>
#include <httplib.h>
#include <vector>

namespace parlanote::test {

// What a refresh answers at an instance: its status, and the new refresh token when it won.
struct RefreshAnswer {
    int status = 0;
    QString refreshToken;
};

inline RefreshAnswer refreshAt(int port, const QString& refreshToken) {
    httplib::Client client("127.0.0.1", port);
    const std::string body = "{\"refresh_token\":\"" + refreshToken.toStdString() + "\"}";
    const auto answer = client.Post("/auth/v1/token?grant_type=refresh_token", body, "application/json");
    if (!answer)
        return {};
    return {answer->status,
            answer->status == 200
                ? QJsonDocument::fromJson(QByteArray::fromStdString(answer->body))["refresh_token"].toString()
                : QString()};
}

struct RaceOutcome {
    QStringList winners;      // the new refresh tokens of the answers that won (200)
    QList<int> otherStatuses; // anything but a win or a refusal (400)
};

// The same refresh token sent `racers` times at once, to the instances in turn.
inline RaceOutcome raceRefreshes(const std::vector<int>& ports, const QString& refreshToken, int racers = 8) {
    std::vector<std::future<RefreshAnswer>> running;
    for (int racer = 0; racer < racers; ++racer)
        running.push_back(
            std::async(std::launch::async, refreshAt, ports[std::size_t(racer) % ports.size()], refreshToken));
    RaceOutcome outcome;
    for (auto& answer : running) {
        const RefreshAnswer answered = answer.get();
        if (answered.status == 200)
            outcome.winners << answered.refreshToken;
        else if (answered.status != 400)
            outcome.otherStatuses << answered.status;
    }
    return outcome;
}

} // namespace parlanote::test
