#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace parlanote {

// Files that hold secrets: a folder of mode 0700 and files that never exist with a mode wider than
// 0600, replaced atomically. Each returns the name of the failed step's error, or nothing on success.
namespace PrivateFile {

std::optional<QString> makeDirectory(const QString& path);
std::optional<QString> write(const QString& path, const QByteArray& contents);
// The whole file, or nothing when it is missing, unreadable or larger than maxBytes.
std::optional<QByteArray> read(const QString& path, qint64 maxBytes);

} // namespace PrivateFile

} // namespace parlanote
