#pragma once

namespace parlanote {

struct HttpResponse;

// Turns a non-2xx answer of the cloud API into its CloudError.
class ResponseMapper {
public:
    // Returns for 200–299; otherwise throws CloudError. An error body that does not decode only leaves
    // the payload absent.
    static void validate(const HttpResponse& response);
};

} // namespace parlanote
