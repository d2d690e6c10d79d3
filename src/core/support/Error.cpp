/*
 * Builds what() lazily from description(), and names any exception for log lines, using typeName()
 * for the system's own errors, otherwise the demangled type name with its namespaces stripped.
 */
#include "core/support/Error.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace parlanote {

const char* Error::what() const noexcept {
    try {
        // Kept in the mutable member so the returned pointer stays valid until the next what()
        // call on this object.
        m_what = description().toUtf8();
    } catch (...) {
        return "parlanote::Error";
    }
    return m_what.constData();
}

QString typeNameOf(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return own->typeName();
    const char* mangled = typeid(error).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
    // Drop namespaces, but not the "::" inside template arguments.
    const qsizetype templateStart = name.indexOf(u'<');
    // Only the part before the first '<' is searched: "std::vector<std::string>" finds "::" at 3,
    // giving "vector<std::string>".
    const qsizetype lastScope = name.lastIndexOf(QStringLiteral("::"), templateStart < 0 ? -1 : templateStart);
    return lastScope < 0 ? name : name.mid(lastScope + 2);
}

} // namespace parlanote
