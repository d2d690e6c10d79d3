#pragma once

#include "core/support/CallbackList.h"

#include <QHash>
#include <QString>

namespace parlanote {

// Named notifications between parts that do not know each other; the application keeps one. Main thread only; an
// observer lives as long as its subscription, which its owner keeps.
class NotificationCenter {
public:
    static inline const QString usageDidChange = QStringLiteral("io.parlanote.usageDidChange");
    static inline const QString hotkeyPressed = QStringLiteral("io.parlanote.hotkeyPressed");

    Subscription addObserver(const QString& name, std::function<void()> observer);
    void post(const QString& name) const;

private:
    QHash<QString, CallbackList<>> m_observers;
};

} // namespace parlanote
