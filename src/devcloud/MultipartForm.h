#pragma once

#include <httplib.h>
#include <optional>
#include <string>

namespace parlanote::devcloud {

// A multipart/form-data body read in full (and so already within the size limit), taken apart here rather
// than while it arrives: a body that never reaches its boundary costs no more than its limit.
class MultipartForm {
public:
    static constexpr std::size_t maxParts = 16;

    // The boundary a Content-Type names; none when it is not multipart/form-data with one.
    static std::optional<std::string> boundary(const std::string& contentType);
    // Adds each part to files, by name; false when the body is not a whole form of at most maxParts parts.
    static bool parse(const std::string& body, const std::string& boundary, httplib::MultipartFormDataMap& files);

private:
    static std::optional<httplib::MultipartFormData> part(const std::string& headers, std::string content);
};

} // namespace parlanote::devcloud
