#pragma once

#include <QString>
#include <exception>

namespace parlanote {

// Reduces any error to a short snake-case code for logs and CloudError::network: the transport's code
// text ("timed_out", "not_connected_to_internet", "cancelled", ...) for a request that got no answer,
// otherwise the error's unqualified type name ("CloudError").
class NetworkErrorMapper {
public:
    static QString code(const std::exception& error);
    static QString code(std::exception_ptr error);
};

} // namespace parlanote
