#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>
#include <functional>

namespace parlanote {

// One call to the desktop portal that answers later: the portal replies at once with a Request object
// and emits Response on it once the user (or the desktop) has decided. The Response arrives through
// onResponse (0 granted, 1 declined by the user, 2 other); a call the portal did not take, through
// onError. The object deletes itself after either.
class PortalRequest final : public QObject {
    Q_OBJECT

public:
    using ResponseHandler = std::function<void(uint response, const QVariantMap& results)>;
    using ErrorHandler = std::function<void(const QString& error)>;

    // The options map (the last argument) gets the request's handle token; listening starts before the
    // call, so that a quick answer is not missed.
    static void send(QDBusConnection bus, const QString& interface, const QString& method, QVariantList arguments,
                     QObject* context, ResponseHandler onResponse, ErrorHandler onError);

    // Whether the portal on this bus offers the interface (a round trip, at most half a second).
    static bool offers(const QDBusConnection& bus, const QString& interface);

    static const QString service;
    static const QString path;

private slots:
    void respond(uint response, const QVariantMap& results);

private:
    PortalRequest(QDBusConnection bus, QString requestPath, ResponseHandler onResponse, QObject* context);
    void fail(const QString& error, const ErrorHandler& onError);
    void finish();

    QDBusConnection m_bus;
    QString m_requestPath;
    ResponseHandler m_onResponse;
};

} // namespace parlanote
