/*
 * Splits a fully received multipart/form-data body into named parts. boundary() checks the
 * Content-Type and extracts its boundary. parse() walks the body from delimiter to delimiter, and
 * part() reads each part's header lines for its name, filename and content type. Any structural
 * surprise makes parse return false, though parts added before it stay in files.
 */
#include "devcloud/MultipartForm.h"

#include <QRegularExpression>
#include <QString>

namespace parlanote::devcloud {

namespace {

const std::string lineBreak = "\r\n";

// A parameter of a header value (name="value" or name=value), or nothing.
std::optional<std::string> parameter(const std::string& header, const char* name) {
    // Group 1 holds a quoted value and group 2 a bare one. The name must open the header or follow
    // a semicolon, so looking up name in `form-data; filename="a.wav"; name="audio"` skips
    // filename and yields audio. Matching ignores case.
    static const QString pattern = QString::fromLatin1(R"re((?:^|;)\s*%1=(?:"([^"]*)"|([^;\s]*)))re");
    const QRegularExpression expression(pattern.arg(QRegularExpression::escape(QString::fromLatin1(name))),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = expression.match(QString::fromStdString(header));
    if (!match.hasMatch())
        return std::nullopt;
    // A quoted value wins. An empty quoted value falls through to the bare group, which is empty
    // too.
    return (match.capturedLength(1) > 0 ? match.captured(1) : match.captured(2)).toStdString();
}

} // namespace

std::optional<std::string> MultipartForm::boundary(const std::string& contentType) {
    if (QString::fromStdString(contentType).section(u';', 0, 0).trimmed().toLower() != u"multipart/form-data")
        return std::nullopt;
    const auto value = parameter(contentType, "boundary");
    // 70 characters is the longest boundary the multipart syntax allows.
    if (!value || value->empty() || value->size() > 70)
        return std::nullopt;
    return value;
}

bool MultipartForm::parse(const std::string& body, const std::string& boundary, httplib::MultipartFormDataMap& files) {
    const std::string delimiter = "--" + boundary;
    // Anything before the first delimiter is a preamble and is skipped.
    std::size_t at = body.find(delimiter);
    if (at == std::string::npos)
        return false;
    for (std::size_t parts = 0;; ++parts) {
        at += delimiter.size();
        // Trace with boundary XY and body `--XY\r\n<headers>\r\n\r\nhi\r\n--XY--`. After the first
        // delimiter comes a line break, so one part is read, with content "hi". at then lands on
        // the second delimiter, and the "--" after it ends the form with true.
        if (body.compare(at, 2, "--") == 0)
            return true;
        // The counter holds the parts already read, so only a part starting after maxParts of them
        // refuses the body.
        if (parts == maxParts || body.compare(at, 2, lineBreak) != 0)
            return false;
        at += lineBreak.size();
        const std::size_t headersEnd = body.find(lineBreak + lineBreak, at);
        if (headersEnd == std::string::npos)
            return false;
        const std::size_t contentStart = headersEnd + 2 * lineBreak.size();
        // The line break before the next delimiter belongs to the delimiter, not to the content.
        const std::size_t next = body.find(lineBreak + delimiter, contentStart);
        if (next == std::string::npos)
            return false;
        auto data = part(body.substr(at, headersEnd - at), body.substr(contentStart, next - contentStart));
        if (!data)
            return false;
        files.emplace(data->name, std::move(*data));
        // Steps onto the delimiter itself, so the next round checks whether it closes the form.
        at = next + lineBreak.size();
    }
}

std::optional<httplib::MultipartFormData> MultipartForm::part(const std::string& headers, std::string content) {
    httplib::MultipartFormData data;
    std::size_t start = 0;
    // Header lines are separated by CRLF. Using `<=` also reads a last line with no break after
    // it, and an empty block is read as one empty line.
    while (start <= headers.size()) {
        std::size_t end = headers.find(lineBreak, start);
        if (end == std::string::npos)
            end = headers.size();
        const QString line = QString::fromStdString(headers.substr(start, end - start));
        const QString name = line.section(u':', 0, 0).trimmed().toLower();
        // Everything after the first colon is the value, so colons inside it survive.
        const std::string value = line.section(u':', 1).trimmed().toStdString();
        if (name == u"content-disposition") {
            data.name = parameter(value, "name").value_or("");
            data.filename = parameter(value, "filename").value_or("");
        } else if (name == u"content-type") {
            data.content_type = value;
        }
        start = end + lineBreak.size();
    }
    // A part without a name cannot be keyed, so it fails the whole form.
    if (data.name.empty())
        return std::nullopt;
    data.content = std::move(content);
    return data;
}

} // namespace parlanote::devcloud
