#pragma once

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

} // namespace parlanote
