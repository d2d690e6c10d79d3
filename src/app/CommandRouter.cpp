/*
 * Turns one launch's arguments into actions on the running application: every dashed word is run
 * as a command in order, then the plain words are tried as sign-in links. The text a launch should
 * print comes only from "--retry"; an empty argument list just reopens the shell.
 */
#include "app/CommandRouter.h"

#include "app/AccountModule.h"
#include "app/DictationModule.h"
#include "app/Shell.h"
#include "core/support/Detached.h"

namespace parlanote {

CommandRouter::CommandRouter(AccountModule& account, DictationModule& dictation, Shell& shell)
    : m_account(account)
    , m_dictation(dictation)
    , m_shell(shell) {}

QString CommandRouter::dispatch(const QStringList& arguments) {
    // Started again with nothing to do, from the application menu: show ourselves.
    if (arguments.isEmpty()) {
        m_shell.reopen();
        return {};
    }
    QString reply;
    for (const QString& argument : arguments) {
        // With several "--retry" words, each retries in turn and the reply is the last one's text.
        if (argument == u"--retry")
            reply = m_dictation.retryLast();
        else if (argument.startsWith(QStringLiteral("--")))
            run(argument.mid(2));
    }
    // The first valid sign-in link is taken, the rest ignored.
    for (const QString& argument : arguments) {
        if (!argument.startsWith(QStringLiteral("--")) && m_account.openSignInLink(argument))
            break;
    }
    return reply;
}

bool CommandRouter::run(const QString& command) {
    if (command == u"sign-out") {
        startDetached(m_account.signOut(), LogCategory::App, QStringLiteral("sign_out"));
        return true;
    }
    if (command == u"delete-account") {
        startDetached(m_account.deleteAccountAndLog(), LogCategory::App, QStringLiteral("delete_account"));
        return true;
    }
    // Toggle, release and cancel end here; false for any other word or before the dictation
    // pipeline exists.
    return m_dictation.control(command);
}

} // namespace parlanote
