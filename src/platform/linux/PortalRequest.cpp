/*
 * Wraps one portal method call whose answer comes later as a Response signal on a Request object.
 * send() gives the call a numbered handle_token and derives the Request path the portal will
 * answer on. It then builds a PortalRequest that subscribes to that path before the call goes out.
 * The call's own reply is watched only for errors. respond() and fail() both run finish(), which
 * unsubscribes and schedules deletion.
 */
#include "platform/linux/PortalRequest.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QPointer>

namespace parlanote {

namespace {
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
} // namespace

const QString PortalRequest::service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalRequest::path = QStringLiteral("/org/freedesktop/portal/desktop");

bool PortalRequest::offers(const QDBusConnection& bus, const QString& interface) {
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << interface << QStringLiteral("version");
    // Any reply to Get of the interface's "version" property counts as offered. An error or no
    // answer within the 500 ms block counts as not.
    return bus.call(get, QDBus::Block, 500).type() == QDBusMessage::ReplyMessage;
}

PortalRequest::PortalRequest(QDBusConnection bus, QString requestPath, ResponseHandler onResponse, QObject* context)
    : QObject(context)
    , m_bus(std::move(bus))
    , m_requestPath(std::move(requestPath))
    , m_onResponse(std::move(onResponse)) {
    // Subscribed in the constructor, which send() runs before issuing the call.
    m_bus.connect(service, m_requestPath, requestInterface, QStringLiteral("Response"), this,
                  SLOT(respond(uint, QVariantMap)));
}

void PortalRequest::send(QDBusConnection bus, const QString& interface, const QString& method, QVariantList arguments,
                         QObject* context, ResponseHandler onResponse, ErrorHandler onError) {
    static int nextToken = 0;
    // The counter is shared by every request in the process. Example: the first call gets
    // "parlanote1" and the second "parlanote2".
    const QString token = QStringLiteral("parlanote%1").arg(++nextToken);
    // The last argument is taken as the options map and put back with handle_token added. With no
    // arguments, a map holding only the token is appended.
    QVariantMap options = arguments.isEmpty() ? QVariantMap() : arguments.takeLast().toMap();
    options.insert(QStringLiteral("handle_token"), token);
    arguments << options;
    // Where the portal answers: request/SENDER/TOKEN, SENDER being our unique name without ':' and dots.
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    auto* request = new PortalRequest(bus, QStringLiteral("%1/request/%2/%3").arg(path, sender, token),
                                      std::move(onResponse), context);
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    // The watcher is a child of the request, so it goes away with it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), request);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, request,
                     [request, watcher, onError = std::move(onError)] {
                         // A successful reply carries only the Request handle and is ignored; the
                         // outcome waits for Response.
                         if (watcher->isError())
                             request->fail(watcher->error().name(), onError);
                     });
}

void PortalRequest::respond(uint response, const QVariantMap& results) {
    // The handler is moved out first because finish() clears m_onResponse. It then runs after the
    // subscription is gone.
    const ResponseHandler handler = std::move(m_onResponse);
    finish();
    if (handler)
        handler(response, results);
}

void PortalRequest::fail(const QString& error, const ErrorHandler& onError) {
    finish();
    if (onError)
        onError(error);
}

void PortalRequest::finish() {
    m_bus.disconnect(service, m_requestPath, requestInterface, QStringLiteral("Response"), this,
                     SLOT(respond(uint, QVariantMap)));
    m_onResponse = nullptr;
    // deleteLater, because finish() runs inside this object's own slot or its watcher's lambda.
    deleteLater();
}

} // namespace parlanote
