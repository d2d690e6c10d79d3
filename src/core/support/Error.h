#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace parlanote {

// Base of every error the system throws. typeName() is the unqualified type name used in log lines;
// description() is the fixed user-facing text of the case.
class Error : public std::exception {
public:
    virtual QString typeName() const = 0;
    virtual QString description() const = 0;

    const char* what() const noexcept override;

private:
    mutable QByteArray m_what;
};

} // namespace parlanote
