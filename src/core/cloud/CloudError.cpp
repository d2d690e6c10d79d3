/*
 * Builds and describes the cloud clients' errors. Factory functions fill the one private
 * constructor, which stores each kind's payload in a shared text, number or size slot.
 * description() turns the kind and that payload into a message for the user. fromAuthFailure
 * inspects a caught token failure to choose between a signed-out error and a retryable network
 * one, and isTransient marks which kinds a caller may retry.
 */
#include "core/cloud/CloudError.h"

#include "core/auth/AuthError.h"

#include <QCoreApplication>

namespace parlanote {

CloudError CloudError::audioTooLarge(std::optional<double> sizeMB) {
    return CloudError(Kind::audioTooLarge, std::nullopt, std::nullopt, sizeMB);
}

CloudError CloudError::providerError(std::optional<QString> reason, std::optional<int> upstream) {
    return CloudError(Kind::providerError, std::move(reason), upstream);
}

// The exception is rethrown only to learn its type. An AuthError of any kind other than
// refreshFailed means the session is gone, so it becomes missingToken. A refreshFailed AuthError
// and every other exception fall through to the network code, which isTransient counts as
// retryable.
CloudError CloudError::fromAuthFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const AuthError& authError) {
        if (authError.kind() != AuthError::Kind::refreshFailed)
            return missingToken();
    } catch (...) {
    }
    return network(QStringLiteral("auth_refresh_unavailable"));
}

bool CloudError::isTransient() const {
    return m_kind == Kind::network || m_kind == Kind::providerError || m_kind == Kind::serverError;
}

// The payload is compared as well as the kind, so two serverError values with statuses 500 and 503
// are unequal.
bool CloudError::operator==(const CloudError& other) const {
    return m_kind == other.m_kind && m_text == other.m_text && m_number == other.m_number && m_sizeMB == other.m_sizeMB;
}

QString CloudError::description() const {
    switch (m_kind) {
    case Kind::network:
        return QCoreApplication::translate("parlanote::CloudError",
                                           "Couldn't reach Parlanote. Check your internet connection.");
    case Kind::audioTooLarge:
        return QCoreApplication::translate("parlanote::CloudError", "The recording is too large to upload.");
    case Kind::unsupportedMediaType:
        return QCoreApplication::translate("parlanote::CloudError", "The recording's audio format isn't supported.");
    case Kind::providerError:
        return QCoreApplication::translate("parlanote::CloudError",
                                           "The transcription provider is unavailable. Please try again.");
    case Kind::serverError:
        // The status is dereferenced without a check; both the serverError and unexpectedStatus
        // factories always set it.
        return QStringLiteral("Parlanote's servers had a problem (status %1). Please try again.").arg(*m_number);
    case Kind::unexpectedStatus:
        return QStringLiteral("Unexpected answer from the server (status %1).").arg(*m_number);
    case Kind::decodingFailed:
        return QCoreApplication::translate("parlanote::CloudError", "Couldn't read the server's answer.");
    case Kind::encodingFailed:
        return QCoreApplication::translate("parlanote::CloudError", "Couldn't prepare the request.");
    case Kind::missingToken:
        return QCoreApplication::translate("parlanote::CloudError", "You're signed out. Please sign in again.");
    case Kind::authError:
        return QCoreApplication::translate("parlanote::CloudError", "Your session has expired. Please sign in again.");
    case Kind::invalidResponse:
        return QCoreApplication::translate("parlanote::CloudError", "The server's answer was not valid.");
    case Kind::audioFileMissing:
        return QCoreApplication::translate("parlanote::CloudError", "The recording could not be found.");
    }
    Q_UNREACHABLE();
}

} // namespace parlanote
