#include "platform/linux/WtypeKeySynthesizer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace parlanote {

bool WtypeKeySynthesizer::canWork(const QStringList& compositorGlobals) {
    return compositorGlobals.contains(QStringLiteral("zwp_virtual_keyboard_manager_v1")) &&
           !QStandardPaths::findExecutable(QStringLiteral("wtype")).isEmpty();
}

bool WtypeKeySynthesizer::pasteChord() {
    if (!m_available)
        return false;
    // Each wtype brings a new keyboard, and some toolkits drop the first key after the keyboard changes:
    // a tap of Control goes first, which does nothing where it does arrive.
    QProcess wtype;
    wtype.start(QStringLiteral("wtype"),
                {QStringLiteral("-M"), QStringLiteral("ctrl"), QStringLiteral("-m"), QStringLiteral("ctrl"),
                 QStringLiteral("-M"), QStringLiteral("ctrl"), QStringLiteral("-k"), QStringLiteral("v"),
                 QStringLiteral("-m"), QStringLiteral("ctrl")});
    if (!wtype.waitForFinished(2000)) {
        wtype.kill();
        wtype.waitForFinished();
        return false;
    }
    return wtype.exitStatus() == QProcess::NormalExit && wtype.exitCode() == 0;
}

} // namespace parlanote
