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

// The unqualified type name of any exception, as log lines show it: typeName() for the system's own
// errors, otherwise the demangled class name without its namespaces ("runtime_error").
QString typeNameOf(const std::exception& error);

} // namespace parlanote
