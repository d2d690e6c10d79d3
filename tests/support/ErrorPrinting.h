/*
 * Gives QCOMPARE readable failure text for CloudError and optional CloudError, through toString
 * overloads found in namespace parlanote; a part that is absent prints as "-".
 */
#pragma once

#include "core/cloud/CloudError.h"

#include <QTest>

namespace parlanote {

// Lets QCOMPARE print CloudError values.
inline char* toString(const CloudError& error) {
    // QTest::toString returns a newly allocated C string, which QTest frees after printing it.
    return QTest::toString(QStringLiteral("CloudError(kind=%1, text=%2, number=%3, sizeMB=%4)")
                               .arg(int(error.kind()))
                               .arg(error.text().value_or("-"))
                               .arg(error.status() ? QString::number(*error.status()) : "-")
                               .arg(error.sizeMB() ? QString::number(*error.sizeMB()) : "-"));
}

inline char* toString(const std::optional<CloudError>& error) {
    return error ? toString(*error) : QTest::toString(QStringLiteral("no error"));
}

} // namespace parlanote
