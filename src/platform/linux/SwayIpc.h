#pragma once

#include <QByteArray>
#include <QtEndian>
#include <optional>

namespace parlanote::SwayIpc {

// sway's IPC framing: "i3-ipc", the payload's length and the message type (in the host's byte order),
// then the payload.
enum MessageType : quint32 { runCommand = 0, getTree = 4 };

inline const QByteArray magic("i3-ipc");
inline constexpr qsizetype headerSize = 6 + 8;

inline QByteArray message(quint32 type, const QByteArray& payload = {}) {
    QByteArray bytes = magic;
    quint32 header[2] = {quint32(payload.size()), type};
    bytes.append(reinterpret_cast<const char*>(header), sizeof header);
    return bytes + payload;
}

// Takes the first complete reply off the front of buffer; none while it is incomplete.
inline std::optional<QByteArray> takeReply(QByteArray& buffer) {
    if (buffer.size() < headerSize)
        return std::nullopt;
    const qsizetype size = headerSize + qFromUnaligned<quint32>(buffer.constData() + magic.size());
    if (buffer.size() < size)
        return std::nullopt;
    QByteArray payload = buffer.mid(headerSize, size - headerSize);
    buffer.remove(0, size);
    return payload;
}

} // namespace parlanote::SwayIpc
