#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace parlanote {

// String-backed enumerations: each one specialises EnumCases<E> with a static array `all` of entries
// that have a `value` and its stored string `raw`, in declaration order.
template <typename E>
struct EnumCases;

template <typename E>
struct EnumCase {
    E value;
    const char* raw;
};

template <typename E>
QString rawValue(E value) {
    for (const auto& entry : EnumCases<E>::all) {
        if (entry.value == value)
            return QString::fromLatin1(entry.raw);
    }
    return {};
}

// Exact, case-sensitive match against the raw values.
template <typename E>
std::optional<E> fromRawValue(QStringView raw) {
    for (const auto& entry : EnumCases<E>::all) {
        if (raw == QLatin1StringView(entry.raw))
            return entry.value;
    }
    return std::nullopt;
}

template <typename E>
QList<E> allCases() {
    QList<E> cases;
    for (const auto& entry : EnumCases<E>::all)
        cases.append(entry.value);
    return cases;
}

} // namespace parlanote
