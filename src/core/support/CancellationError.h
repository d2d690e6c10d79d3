#pragma once

#include "core/support/Error.h"

#include <QCoreApplication>

namespace parlanote {

// Thrown through co_await when a flow's cancel token was cancelled.
class CancellationError : public Error {
public:
    QString typeName() const override { return QStringLiteral("CancellationError"); }
    QString description() const override {
        return QCoreApplication::translate("parlanote::CancellationError", "The operation was cancelled.");
    }
    bool operator==(const CancellationError&) const { return true; }
};

} // namespace parlanote
