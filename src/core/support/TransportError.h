#pragma once

#include "core/support/Error.h"

namespace parlanote {

// An HTTP request that got no answer. code() is a stable snake-case text such as "timed_out" or
// "cannot_connect_to_host".
class TransportError : public Error {
public:
    explicit TransportError(QString code)
        : m_code(std::move(code)) {}

    const QString& code() const { return m_code; }
    QString typeName() const override { return QStringLiteral("TransportError"); }
    QString description() const override { return QStringLiteral("The network request failed (%1).").arg(m_code); }
    bool operator==(const TransportError& other) const { return m_code == other.m_code; }

private:
    QString m_code;
};

} // namespace parlanote
