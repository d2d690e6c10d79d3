/*
 * Makes the installed desktop entry the handler of a URL scheme, in the background and only when
 * nothing claims the scheme yet. claimIfUnclaimed checks three things in turn: that the entry is
 * installed, that the user's mimeapps.list names no handler, and what `xdg-mime query default`
 * reports. Only then does it run `xdg-mime default` to set the entry. run starts each xdg-mime
 * process and hands its result to a callback, so the second call runs only after the first has
 * answered. Every branch ends in finish, which logs the outcome and emits finished.
 */
#include "platform/linux/XdgSchemeHandler.h"

#include "core/support/Logger.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace parlanote {

namespace {

// The handler the user's own mimeapps.list names for a type, if it names one.
QString userDefault(const QString& mimeType) {
    QFile list(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/mimeapps.list"));
    // A missing or unreadable list counts as no user default.
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Each section header resets this flag, so only keys under [Default Applications] are read.
    bool inDefaults = false;
    // The key includes the '=', so a longer type that shares the prefix cannot match.
    const QString key = mimeType + u'=';
    while (!list.atEnd()) {
        // The first matching line wins. For "x-scheme-handler/s=a.desktop;b.desktop;" the result
        // is "a.desktop".
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (line.startsWith(u'['))
            inDefaults = line == u"[Default Applications]";
        else if (inDefaults && line.startsWith(key))
            return line.mid(key.size()).section(u';', 0, 0);
    }
    return {};
}

} // namespace

XdgSchemeHandler::XdgSchemeHandler(QString scheme, QString desktopFile, QObject* parent)
    : QObject(parent)
    , m_scheme(std::move(scheme))
    , m_desktopFile(std::move(desktopFile)) {}

void XdgSchemeHandler::claimIfUnclaimed() {
    // An entry found in no applications folder ends as notInstalled. finish logs nothing for that
    // outcome.
    if (QStandardPaths::locate(QStandardPaths::ApplicationsLocation, m_desktopFile).isEmpty()) {
        finish(Outcome::notInstalled, QString());
        return;
    }
    const QString mimeType = QStringLiteral("x-scheme-handler/") + m_scheme;
    // Any handler the user's list names, this entry included, ends as alreadyHandled without
    // running xdg-mime.
    if (const QString chosen = userDefault(mimeType); !chosen.isEmpty()) {
        finish(Outcome::alreadyHandled, chosen);
        return;
    }
    // Without a default of its own, xdg-mime answers with any entry that can open the links, ours too:
    // only another application's counts as a choice.
    run({QStringLiteral("query"), QStringLiteral("default"), mimeType},
        [this, mimeType](bool ok, const QString& handler) {
            if (!ok) {
                // The detail names the failing step for the log.
                finish(Outcome::failed, QStringLiteral("query"));
            } else if (!handler.isEmpty() && handler != m_desktopFile) {
                finish(Outcome::alreadyHandled, handler);
            } else {
                // This runs only from inside the query callback, so the two processes never
                // overlap.
                run({QStringLiteral("default"), m_desktopFile, mimeType}, [this](bool claimed, const QString&) {
                    finish(claimed ? Outcome::claimed : Outcome::failed, QStringLiteral("default"));
                });
            }
        });
}

void XdgSchemeHandler::run(const QStringList& arguments,
                           const std::function<void(bool ok, const QString& output)>& then) {
    // Parented to this handler, and its connections use this as context. If the handler is
    // destroyed first, it takes the process with it and no callback runs.
    auto* process = new QProcess(this);
    // Stderr passes through to this process's own. Only stdout is read.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(process, &QProcess::finished, this, [process, then](int code, QProcess::ExitStatus status) {
        // deleteLater, since the process is still the sender of the signal being handled.
        process->deleteLater();
        then(status == QProcess::NormalExit && code == 0,
             QString::fromUtf8(process->readAllStandardOutput()).trimmed());
    });
    connect(process, &QProcess::errorOccurred, this, [process, then](QProcess::ProcessError error) {
        // Other errors are followed by finished. A failure to start is not, so this is its only
        // report.
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        then(false, QString());
    });
    // The program name is resolved through PATH.
    process->start(QStringLiteral("xdg-mime"), arguments);
}

// Emits finished for every outcome, notInstalled included, even where nothing is logged.
void XdgSchemeHandler::finish(Outcome outcome, const QString& detail) {
    const Logger log(LogCategory::App);
    switch (outcome) {
    case Outcome::claimed:
        log.info(QStringLiteral("url_scheme_claimed scheme=%1 handler=%2").arg(m_scheme, m_desktopFile));
        break;
    case Outcome::alreadyHandled:
        log.info(QStringLiteral("url_scheme_handled scheme=%1 handler=%2").arg(m_scheme, detail));
        break;
    case Outcome::notInstalled:
        break;
    case Outcome::failed:
        log.error(QStringLiteral("url_scheme_claim_failed scheme=%1 step=%2").arg(m_scheme, detail));
        break;
    }
    emit finished(outcome);
}

} // namespace parlanote
