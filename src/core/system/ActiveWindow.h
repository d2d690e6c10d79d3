#pragma once

#include <QStringList>
#include <qcoro/qcorotask.h>

namespace parlanote {

// The window with the keyboard focus, as the window system knows it.
class ActiveWindow {
public:
    struct Identity {
        QStringList names; // lower case, the most specific first; empty when the window system does not say
        qint64 processId = 0;

        // Adds a name in lower case, unless it is empty or known already.
        void addName(const QString& name) {
            const QString lower = name.toLower();
            if (!lower.isEmpty() && !names.contains(lower))
                names << lower;
        }
    };

    virtual ~ActiveWindow() = default;
    // Bounded in time; never holds the main thread.
    virtual QCoro::Task<Identity> identify() = 0;
};

} // namespace parlanote
