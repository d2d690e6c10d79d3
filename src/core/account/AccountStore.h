#pragma once

#include <QObject>
#include <optional>

namespace parlanote {

// The signed-in user's e-mail address, for the views that show it. Main thread.
class AccountStore : public QObject {
    Q_OBJECT

public:
    const std::optional<QString>& email() const { return m_email; }
    void setEmail(std::optional<QString> email);

signals:
    void emailChanged();

private:
    std::optional<QString> m_email;
};

} // namespace parlanote
