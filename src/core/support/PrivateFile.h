#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace parlanote {

// Files that hold secrets: a folder of mode 0700 and files that never exist with a mode wider than
// 0600, replaced atomically. Only regular files are read: a symbolic link is never followed and a FIFO
// never waited on. Each returns the name of the failed step's error, or nothing on success.
namespace PrivateFile {

std::optional<QString> makeDirectory(const QString& path);
// Whatever else sits at the path (a link, a FIFO) is replaced, never written through.
std::optional<QString> write(const QString& path, const QByteArray& contents);
// The whole file, or nothing when it is missing, unreadable, not a regular file or larger than maxBytes.
std::optional<QByteArray> read(const QString& path, qint64 maxBytes);

} // namespace PrivateFile

} // namespace parlanote
