#pragma once

#include <QHostAddress>
#include <QUrl>

namespace parlanote {

// base with a relative path appended as further path components ("auth/v1/token" on
// "https://x.example/base" gives "https://x.example/base/auth/v1/token"); query and fragment are dropped.
inline QUrl appendingPath(const QUrl& base, const QString& relative) {
    QUrl url = base.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    QString path = url.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + relative);
    return url;
}

// "localhost" or an address of this machine (127.0.0.0/8, ::1).
inline bool isLoopbackHost(const QString& host) {
    return host.compare(u"localhost", Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

// https anywhere, or plain http to this machine only: what may carry a token or fetch code to run.
inline bool isSecureOrLocal(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == u"https" || (scheme == u"http" && isLoopbackHost(url.host())));
}

} // namespace parlanote
