#pragma once

#include <QUrl>

namespace parlanote {

// The desktop's workspace services.
class Workspace {
public:
    virtual ~Workspace() = default;
    // Opens the URL with the user's default handler (a web page in the browser); false when nothing
    // could open it.
    virtual bool openURL(const QUrl& url) = 0;
    // A stable name for the application of a process (its executable's name), or empty.
    virtual QString applicationIdentity(qint64 processId) = 0;
};

} // namespace parlanote
