/*
 * Defines one error template shared by the account and vocabulary clients. A name string is its
 * template argument, so each alias has its own typeName. The kind selects the description:
 * httpError carries a status, decodingFailed and transport carry text, and the other kinds carry
 * neither. The constructor is private, so every error comes from a named factory, which leaves
 * text and status empty wherever the kind does not use them.
 */
#pragma once

#include "core/support/Error.h"

#include <QCoreApplication>

namespace parlanote {

// The errors of the account and vocabulary clients. MeServiceError and VocabularyClientError are its
// two instances; only the account deletion raises deleteConfirmationRequired.
template <const char* TypeName>
class ApiClientError : public Error {
public:
    enum class Kind {
        httpError,                 // status()
        decodingFailed,            // text(): the decoder's description
        transport,                 // text(): a network code, "deallocated" or "refresh failed: <code>"
        unauthorized,              // 401, also after the one refresh
        invalidResponse,           // not an HTTP answer
        deleteConfirmationRequired // 400 to the delete request
    };

    // Status stays 0 for every kind but httpError, and text stays empty for every kind but
    // decodingFailed and transport.
    static ApiClientError httpError(int status) { return ApiClientError(Kind::httpError, {}, status); }
    static ApiClientError decodingFailed(QString text) { return ApiClientError(Kind::decodingFailed, std::move(text)); }
    static ApiClientError transport(QString text) { return ApiClientError(Kind::transport, std::move(text)); }
    static ApiClientError unauthorized() { return ApiClientError(Kind::unauthorized); }
    static ApiClientError invalidResponse() { return ApiClientError(Kind::invalidResponse); }
    static ApiClientError deleteConfirmationRequired() { return ApiClientError(Kind::deleteConfirmationRequired); }

    Kind kind() const { return m_kind; }
    const QString& text() const { return m_text; }
    int status() const { return m_status; }

    QString typeName() const override { return QString::fromLatin1(TypeName); }
    QString description() const override {
        // The three kinds that carry a value use fixed QStringLiteral sentences and are never
        // translated. The other three are looked up under the parlanote::ApiClientError context.
        switch (m_kind) {
        case Kind::httpError:
            return QStringLiteral("The server answered with status %1.").arg(m_status);
        case Kind::decodingFailed:
            return QStringLiteral("Couldn't read the server's answer (%1).").arg(m_text);
        case Kind::transport:
            return QStringLiteral("Couldn't reach Parlanote (%1).").arg(m_text);
        case Kind::unauthorized:
            return QCoreApplication::translate("parlanote::ApiClientError",
                                               "Your session was not accepted. Please sign in again.");
        case Kind::invalidResponse:
            return QCoreApplication::translate("parlanote::ApiClientError", "The server's answer was not valid.");
        case Kind::deleteConfirmationRequired:
            return QCoreApplication::translate("parlanote::ApiClientError", "The account deletion was not confirmed.");
        }
        // Reached only when m_kind holds a value outside the enumeration; the description is then
        // empty.
        return {};
    }
    // All three fields count, so two transport errors with different texts are unequal.
    bool operator==(const ApiClientError& other) const {
        return m_kind == other.m_kind && m_text == other.m_text && m_status == other.m_status;
    }

private:
    explicit ApiClientError(Kind kind, QString text = {}, int status = 0)
        : m_kind(kind)
        , m_text(std::move(text))
        , m_status(status) {}

    Kind m_kind;
    QString m_text;
    int m_status;
};

inline constexpr char meServiceErrorName[] = "MeServiceError";
inline constexpr char vocabularyClientErrorName[] = "VocabularyClientError";
using MeServiceError = ApiClientError<meServiceErrorName>;
using VocabularyClientError = ApiClientError<vocabularyClientErrorName>;

} // namespace parlanote
