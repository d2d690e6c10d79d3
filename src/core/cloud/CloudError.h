#pragma once

#include "core/support/Error.h"

#include <exception>
#include <optional>

namespace parlanote {

// The error vocabulary of every cloud API client. network, providerError and serverError are transient
// (the transcription upload retries them); every other case is final for its request.
class CloudError : public Error {
public:
    enum class Kind {
        network,              // no HTTP answer, or the token failed to refresh: code()
        audioTooLarge,        // 413: sizeMB()
        unsupportedMediaType, // 415: text() is the server's detail
        providerError,        // 502: reason() via text(), upstream()
        serverError,          // 500–599 but 502: status()
        unexpectedStatus,     // any other non-2xx: status()
        decodingFailed,       // a 2xx body did not decode: text()
        encodingFailed,       // a request body failed to encode: text()
        missingToken,         // no usable session
        authError,            // 401
        invalidResponse,      // not an HTTP answer, or a body over a size limit
        audioFileMissing,     // the recording to upload cannot be read
    };

    static CloudError network(QString code) { return CloudError(Kind::network, std::move(code)); }
    static CloudError audioTooLarge(std::optional<double> sizeMB);
    static CloudError unsupportedMediaType(std::optional<QString> detail) {
        return CloudError(Kind::unsupportedMediaType, std::move(detail));
    }
    static CloudError providerError(std::optional<QString> reason, std::optional<int> upstream);
    static CloudError serverError(int status) { return CloudError(Kind::serverError, std::nullopt, status); }
    static CloudError unexpectedStatus(int status) { return CloudError(Kind::unexpectedStatus, std::nullopt, status); }
    static CloudError decodingFailed(QString description) {
        return CloudError(Kind::decodingFailed, std::move(description));
    }
    static CloudError encodingFailed(QString description) {
        return CloudError(Kind::encodingFailed, std::move(description));
    }
    static CloudError missingToken() { return CloudError(Kind::missingToken); }
    static CloudError authError() { return CloudError(Kind::authError); }
    static CloudError invalidResponse() { return CloudError(Kind::invalidResponse); }
    static CloudError audioFileMissing() { return CloudError(Kind::audioFileMissing); }
    // What a failure to get a token means for a request: missingToken when the session is missing,
    // signed out or rejected; for any other failure network("auth_refresh_unavailable").
    static CloudError fromAuthFailure(std::exception_ptr error);

    Kind kind() const { return m_kind; }
    // network: the code text.
    QString code() const { return m_text.value_or(QString()); }
    // unsupportedMediaType: the detail; providerError: the reason; decoding/encodingFailed: the description.
    const std::optional<QString>& text() const { return m_text; }
    const std::optional<double>& sizeMB() const { return m_sizeMB; }
    // serverError, unexpectedStatus: the HTTP status; providerError: the upstream status.
    const std::optional<int>& status() const { return m_number; }
    const std::optional<int>& upstream() const { return m_number; }
    bool isTransient() const;

    QString typeName() const override { return QStringLiteral("CloudError"); }
    QString description() const override;
    bool operator==(const CloudError& other) const;

private:
    explicit CloudError(Kind kind, std::optional<QString> text = std::nullopt, std::optional<int> number = std::nullopt,
                        std::optional<double> sizeMB = std::nullopt)
        : m_kind(kind)
        , m_text(std::move(text))
        , m_number(number)
        , m_sizeMB(sizeMB) {}

    Kind m_kind;
    std::optional<QString> m_text;
    std::optional<int> m_number;
    std::optional<double> m_sizeMB;
};

} // namespace parlanote
