#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

namespace parlanote {

class AccountModule;
class CommandRouter;
class DictationModule;
class Shell;
class UpdateController;
class XdgAutostartLoginItem;
struct AppStores;
struct PlatformServices;

// The composition root: makes each part once, in a fixed order, and connects them. Nothing is rebuilt at
// sign-in or sign-out. Main thread.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    AppDelegate();
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    // What a launch asks (see CommandRouter); returns what it should print.
    QString dispatch(const QStringList& arguments);

    // Called right before the updated program is started in this one's place.
    std::function<void()> beforeRelaunch;

private:
    void finishLaunching();
    void buildDesktopIntegration();
    void connectAccount();
    void connectDictation();
    void sayWhatTheDesktopAllows();

    std::unique_ptr<PlatformServices> m_platform;
    std::unique_ptr<AppStores> m_stores;
    std::unique_ptr<UpdateController> m_updates;
    std::unique_ptr<XdgAutostartLoginItem> m_loginItem;
    std::unique_ptr<AccountModule> m_account;
    // The shell goes after the dictation: a dictation cut short by the end still hides its overlays.
    std::unique_ptr<Shell> m_shell;
    std::unique_ptr<DictationModule> m_dictation;
    std::unique_ptr<CommandRouter> m_commands;
    bool m_terminated = false;
    // What launches asked for before the application was ready for it.
    QList<QStringList> m_earlyArguments;
};

} // namespace parlanote
