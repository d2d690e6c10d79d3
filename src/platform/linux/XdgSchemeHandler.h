#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace parlanote {

// Makes the installed menu entry the handler of a URL scheme when nothing handles it yet: a package
// puts the entry in place, but only the user's own list of defaults makes browsers hand the sign-in
// links to it. Asks xdg-mime, in the background.
class XdgSchemeHandler : public QObject {
    Q_OBJECT

public:
    enum class Outcome { claimed, alreadyHandled, notInstalled, failed };
    Q_ENUM(Outcome)

    XdgSchemeHandler(QString scheme, QString desktopFile, QObject* parent = nullptr);

    void claimIfUnclaimed();

signals:
    void finished(parlanote::XdgSchemeHandler::Outcome outcome);

private:
    void run(const QStringList& arguments, const std::function<void(bool ok, const QString& output)>& then);
    void finish(Outcome outcome, const QString& detail);

    QString m_scheme;
    QString m_desktopFile;
};

} // namespace parlanote
