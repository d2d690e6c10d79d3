/*
 * Maps an exception to a log code: a transport error gives its own code, a cancellation gives
 * "cancelled", and anything else gives its type name.
 */
#include "core/cloud/NetworkErrorMapper.h"

#include "core/support/CancellationError.h"
#include "core/support/TransportError.h"

namespace parlanote {

QString NetworkErrorMapper::code(const std::exception& error) {
    if (const auto* transport = dynamic_cast<const TransportError*>(&error))
        return transport->code();
    if (dynamic_cast<const CancellationError*>(&error))
        return QStringLiteral("cancelled");
    return typeNameOf(error);
}

QString NetworkErrorMapper::code(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return code(e);
    } catch (...) {
        // A thrown value that is not a std::exception has no type name to report.
        return QStringLiteral("unknown");
    }
}

} // namespace parlanote
