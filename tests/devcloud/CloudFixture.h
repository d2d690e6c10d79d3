#pragma once

#include "TestDatabase.h"
#include "core/auth/AuthURLHandler.h"
#include "core/auth/SessionKeychain.h"
#include "core/auth/SupabaseAuthService.h"
#include "core/support/SystemClock.h"
#include "devcloud/DevCloudServer.h"
#include "platform/linux/QtHttpTransport.h"

#include <QTemporaryDir>
#include <QUrl>
#include <httplib.h>
#include <memory>

namespace parlanote::test {

// The local cloud on a free port with a fresh database, and the application's real clients pointed at it.
struct Cloud {
    QTemporaryDir folder;
    TestDatabase database;
    std::unique_ptr<devcloud::DevCloudServer> server;
    SystemClock clock;
    QtHttpTransport transport{clock};
    SessionKeychain sessions{folder.filePath("Parlanote")};
    std::unique_ptr<SupabaseAuthService> auth;
    std::unique_ptr<httplib::Client> raw;

    explicit Cloud(devcloud::DevCloudOptions options = {}, QString clientKey = {}) {
        options.port = 0;
        options.databasePath = database.address();
        options.logRequests = false;
        server = std::make_unique<devcloud::DevCloudServer>(options);
        const int port = server->start();
        raw = std::make_unique<httplib::Client>("127.0.0.1", port);
        auth = std::make_unique<SupabaseAuthService>(sessions, transport, server->url(), clientKey, clock);
    }
    QUrl base() const { return server->url(); }

    // Signs in through the web page and stores the session its redirect hands back.
    StoredSession signIn(const QString& email = QStringLiteral("ana@example.com")) {
        const auto response =
            raw->Post("/signin", form("email=" + QUrl::toPercentEncoding(email)), "application/x-www-form-urlencoded");
        const auto session =
            AuthURLHandler::parseCallback(QUrl(QString::fromStdString(response->get_header_value("Location"))));
        sessions.save(*session);
        return *session;
    }
    httplib::Headers bearer(const QString& token) const { return {{"Authorization", "Bearer " + token.toStdString()}}; }
    // A sign-in form as the page Parlanote opened posts it: with the owner's secret.
    std::string form(const QByteArray& fields) const {
        return (fields + "&secret=" + server->signInSecret().toUtf8()).toStdString();
    }
};

} // namespace parlanote::test
