/*
 * Defines one error template for failed writes and removals of credential files. A name string is
 * its template argument, so each alias reports its own typeName while sharing the kind, the cause,
 * the translated message and equality. The two character arrays at the end give those names static
 * storage, which a pointer template argument needs.
 */
#pragma once

#include "core/support/Error.h"

#include <QCoreApplication>

namespace parlanote {

// A failed write or removal of a credentials file; carries the name of the underlying error.
// SessionStoreError and TokenStoreError are its two instances.
template <const char* TypeName>
class StoreError : public Error {
public:
    enum class Kind { saveFailed, deleteFailed };

    StoreError(Kind kind, QString cause)
        : m_kind(kind)
        , m_cause(std::move(cause)) {}
    static StoreError saveFailed(QString cause) { return StoreError(Kind::saveFailed, std::move(cause)); }
    static StoreError deleteFailed(QString cause) { return StoreError(Kind::deleteFailed, std::move(cause)); }

    Kind kind() const { return m_kind; }
    const QString& cause() const { return m_cause; }
    QString typeName() const override { return QString::fromLatin1(TypeName); }
    // The kind alone picks the sentence, and the cause fills %1 in either one, so the underlying
    // error's name always appears in the message.
    QString description() const override {
        return m_kind == Kind::saveFailed
                   ? QCoreApplication::translate("parlanote::StoreError", "Couldn't save your sign-in (%1).")
                         .arg(m_cause)
                   : QCoreApplication::translate("parlanote::StoreError", "Couldn't remove your sign-in (%1).")
                         .arg(m_cause);
    }
    // Equal only on the same kind and cause. The name is part of the type, so a session error and
    // a token error cannot be compared at all.
    bool operator==(const StoreError& other) const { return m_kind == other.m_kind && m_cause == other.m_cause; }

private:
    Kind m_kind;
    QString m_cause;
};

inline constexpr char sessionStoreErrorName[] = "SessionStoreError";
inline constexpr char tokenStoreErrorName[] = "TokenStoreError";
using SessionStoreError = StoreError<sessionStoreErrorName>;
using TokenStoreError = StoreError<tokenStoreErrorName>;

} // namespace parlanote
