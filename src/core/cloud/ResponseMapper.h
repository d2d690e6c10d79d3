#pragma once

#include <QByteArray>
#include <QString>

namespace parlanote {

struct HttpResponse;

// Turns a non-2xx answer of the cloud API into its CloudError.
class ResponseMapper {
public:
    // Returns for 200–299; otherwise throws CloudError. An error body that does not decode only leaves
    // the payload absent.
    static void validate(const HttpResponse& response);
    // The "text" of a successful answer; throws CloudError::decodingFailed when there is none.
    static QString decodeText(const QByteArray& body);
};

} // namespace parlanote
