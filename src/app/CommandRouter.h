#pragma once

#include <QString>
#include <QStringList>

namespace parlanote {

class AccountModule;
class DictationModule;
class Shell;

// What a launch asks of the running Parlanote, from its own command line or handed over by another launch:
// control commands ("--toggle", "--release", "--cancel", "--sign-out", "--delete-account"), "--retry",
// and sign-in links; a launch with nothing to ask shows the panel. Main thread.
class CommandRouter {
public:
    CommandRouter(AccountModule& account, DictationModule& dictation, Shell& shell);

    // Returns what the launch should print (the retry says what it did).
    QString dispatch(const QStringList& arguments);
    // One command without its dashes; false when it is unknown or cannot run yet.
    bool run(const QString& command);

private:
    AccountModule& m_account;
    DictationModule& m_dictation;
    Shell& m_shell;
};

} // namespace parlanote
