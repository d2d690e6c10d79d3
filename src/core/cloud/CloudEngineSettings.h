#pragma once

#include "core/cloud/EngineSettingsService.h"

#include <QJsonObject>
#include <QUrl>
#include <chrono>

namespace parlanote {

class AuthService;
class HttpTransport;

// The local cloud's engine settings over its "_engines" route, with the user's token and the header that
// route asks for. Offered only where the API is the local cloud on this machine.
class CloudEngineSettings final : public EngineSettingsService {
public:
    static constexpr auto requestTimeout = std::chrono::seconds(10);

    CloudEngineSettings(QUrl baseURL, AuthService& auth, HttpTransport& transport);

    // Whether the API at this address is a local cloud the user can set engines for (a loopback address).
    static bool offeredAt(const QUrl& baseURL);

    QCoro::Task<EngineChoices> load() override;
    QCoro::Task<EngineChoices> save(EngineChoices choices) override;
    QCoro::Task<EngineCheck> test(Role role, EngineChoice choice) override;

    static EngineChoices choicesFrom(const QJsonObject& reply);
    static QJsonObject toJson(const EngineChoice& choice);

private:
    QCoro::Task<QJsonObject> call(QByteArray method, QString path, QJsonObject body);

    QUrl m_baseURL;
    AuthService& m_auth;
    HttpTransport& m_transport;
};

} // namespace parlanote
