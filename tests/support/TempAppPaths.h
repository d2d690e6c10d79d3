/*
 * Gives tests application folders inside a QTemporaryDir that is deleted with the object, with the
 * recordings folder created owner-only at construction.
 */
#pragma once

#include "core/system/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace parlanote::test {

// Application folders inside a temporary folder; recordings in a private (0700) "recordings" folder.
class TempAppPaths final : public AppPaths {
public:
    TempAppPaths() {
        m_root.setAutoRemove(true);
        const QString recordings = m_root.filePath(QStringLiteral("recordings"));
        QDir().mkpath(recordings);
        QFile::setPermissions(recordings, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString applicationDataDirectory() const override { return m_root.filePath(QStringLiteral("Parlanote")); }
    QString recordingsDirectory() const override {
        // Setting unusable makes this report an empty path instead of the recordings folder.
        return unusable ? QString() : m_root.filePath(QStringLiteral("recordings"));
    }
    QStringList recordings() const { return QDir(recordingsDirectory()).entryList(QDir::Files); }
    bool unusable = false;

private:
    QTemporaryDir m_root;
};

} // namespace parlanote::test
