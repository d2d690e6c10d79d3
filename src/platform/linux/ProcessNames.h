#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>

namespace parlanote::ProcessNames {

// The lower-case name of a process's executable ("xterm"), or empty when it is gone or not ours to read.
inline QString executable(qint64 processId) {
    if (processId < 1)
        return {};
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(processId))).fileName().toLower();
}

} // namespace parlanote::ProcessNames
