/*
 * Checks cloud answers. validate() sorts a status into a CloudError kind and, for 413, 415 and
 * 502, reads the optional payload from the JSON detail field through small helpers. decodeText()
 * extracts the text of a successful answer.
 */
#include "core/cloud/ResponseMapper.h"

#include "core/cloud/CloudError.h"
#include "core/system/HttpTransport.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace parlanote {

namespace {

QJsonValue detailOf(const QByteArray& body) {
    // A body that is not a JSON object yields an empty object, so the detail is undefined and
    // every payload below comes out absent.
    return QJsonDocument::fromJson(body).object().value(QStringLiteral("detail"));
}

std::optional<double> tooLargeSize(const QByteArray& body) {
    const QJsonValue size = detailOf(body).toObject().value(QStringLiteral("size_mb"));
    // Only a JSON number counts; a size sent as text, such as "12", is dropped.
    return size.isDouble() ? std::optional(size.toDouble()) : std::nullopt;
}

std::optional<QString> unsupportedDetail(const QByteArray& body) {
    const QJsonValue detail = detailOf(body);
    return detail.isString() ? std::optional(detail.toString()) : std::nullopt;
}

// Either field may be missing, but a field of the wrong type spoils the whole detail.
CloudError providerError(const QByteArray& body) {
    const QJsonObject detail = detailOf(body).toObject();
    const QJsonValue reason = detail.value(QStringLiteral("reason"));
    const QJsonValue upstream = detail.value(QStringLiteral("upstream_status"));
    const bool reasonOk = reason.isUndefined() || reason.isNull() || reason.isString();
    // upstream_status must be a whole number: 503 passes, while 503.5 or "503" fails, and then the
    // reason is dropped as well.
    const bool upstreamOk = upstream.isUndefined() || upstream.isNull() ||
                            (upstream.isDouble() && upstream.toDouble() == upstream.toInteger());
    if (!reasonOk || !upstreamOk)
        return CloudError::providerError(std::nullopt, std::nullopt);
    return CloudError::providerError(reason.isString() ? std::optional(reason.toString()) : std::nullopt,
                                     upstream.isDouble() ? std::optional(int(upstream.toInteger())) : std::nullopt);
}

} // namespace

void ResponseMapper::validate(const HttpResponse& response) {
    const int status = response.status;
    if (status >= 200 && status <= 299)
        return;
    switch (status) {
    case 401:
        throw CloudError::authError();
    case 413:
        throw CloudError::audioTooLarge(tooLargeSize(response.body));
    case 415:
        throw CloudError::unsupportedMediaType(unsupportedDetail(response.body));
    case 502:
        throw providerError(response.body);
    default:
        // This handles every status not matched above: 500 or 503 become serverError, while 404 or
        // a 3xx become unexpectedStatus.
        if (status >= 500 && status <= 599)
            throw CloudError::serverError(status);
        throw CloudError::unexpectedStatus(status);
    }
}

QString ResponseMapper::decodeText(const QByteArray& body) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw CloudError::decodingFailed(parseError.errorString());
    const QJsonValue text = document.object().value(QStringLiteral("text"));
    // Valid JSON that is not an object, such as an array, also lands here, because its object() is
    // empty.
    if (!text.isString())
        throw CloudError::decodingFailed(QStringLiteral("the reply has no text"));
    return text.toString();
}

} // namespace parlanote
