#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace parlanote::test {

// A terminal emulator from the distribution whose shell copies whatever reaches it, typed or pasted, into
// a file as it arrives (the terminal's line discipline is not waiting for Return). What a Ctrl+V does in
// a terminal (nothing, or a quoted insert's control character) shows in the file too.
class TerminalTarget {
public:
    // emulator: "xterm", "lxterminal" or "foot"; runAs: another name for the same program, so that it is
    // a terminal nobody's table knows.
    explicit TerminalTarget(const QString& emulator, const QString& runAs = {})
        : m_title(QStringLiteral("Parlanote terminal ") + emulator) {
        const QString script = QStringLiteral("stty -icanon -ixon; exec cat > '%1'").arg(m_dir.filePath("typed"));
        QString program = QStandardPaths::findExecutable(emulator);
        if (!runAs.isEmpty()) {
            const QString copy = m_dir.filePath(runAs);
            QFile::copy(program, copy);
            QFile(copy).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
            program = copy;
        }
        QStringList arguments;
        if (emulator == u"xterm")
            arguments = {"-title", m_title, "-e", "sh", "-c", script};
        else if (emulator == u"lxterminal")
            arguments = {"--no-remote", "--title=" + m_title, "-e", "sh -c \"" + script + "\""};
        else
            arguments = {"--title=" + m_title, "sh", "-c", script};
        m_process.start(program, arguments);
    }
    ~TerminalTarget() {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    const QString& title() const { return m_title; }
    bool started() { return m_process.waitForStarted(5000); }
    QString typed() const {
        QFile file(m_dir.filePath("typed"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_dir;
    QString m_title;
    QProcess m_process;
};

} // namespace parlanote::test
