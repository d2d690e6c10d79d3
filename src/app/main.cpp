/*
 * Parses the options without a display, then hands them over the per-user socket to a running
 * Parlanote and exits with its reply. Otherwise it starts the graphical application, claims the
 * socket and passes later launches' arguments to the delegate. A control command is refused with
 * an error when no instance runs. SIGINT and SIGTERM reach the event loop through a socket pair
 * and end it. The launch's own arguments are dispatched once the loop runs.
 */
#include "app/AppDelegate.h"
#include "app/SingleInstance.h"
#include "platform/linux/XdgAppPaths.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

using namespace parlanote;

namespace {

struct Options {
    QStringList forwarded; // control commands as "--toggle" and so on, and callback URLs
};

// Reads the options with a plain core application, so that --help and --version work without a display.
Options parseOptions(int argc, char* argv[]) {
    // This application object is destroyed on return, before the QApplication below is made, so
    // only one exists at a time.
    QCoreApplication core(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Dictation at the cursor of any application."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption toggle(QStringLiteral("toggle"),
                                    QStringLiteral("Start or stop a dictation, as the shortcut does."));
    const QCommandLineOption release(QStringLiteral("release"),
                                     QStringLiteral("Stop a held dictation, as letting go of the hold shortcut does."));
    const QCommandLineOption cancel(QStringLiteral("cancel"),
                                    QStringLiteral("Abandon the recording in progress, as Escape does."));
    const QCommandLineOption signOut(QStringLiteral("sign-out"), QStringLiteral("Sign out of Parlanote."));
    const QCommandLineOption retry(QStringLiteral("retry"),
                                   QStringLiteral("Try the last failed dictation again, at the current cursor."));
    const QCommandLineOption deleteAccount(
        QStringLiteral("delete-account"),
        QStringLiteral("Delete your Parlanote account and everything stored with it, then sign out."));
    parser.addOptions({toggle, release, cancel, retry, signOut, deleteAccount});
    parser.addPositionalArgument(QStringLiteral("url"), QStringLiteral("Sign-in callback URLs (parlanote-auth://...)."),
                                 QStringLiteral("[url...]"));
    // Exits on its own for --help, --version or an unknown option.
    parser.process(core);
    Options options;
    // Commands are forwarded in this list's order, whatever the command line's: "--retry --toggle"
    // forwards "--toggle" then "--retry".
    for (const auto* option : {&toggle, &release, &cancel, &retry, &signOut, &deleteAccount}) {
        if (parser.isSet(*option))
            options.forwarded << QStringLiteral("--") + option->names().first();
    }
    // URLs follow the commands.
    options.forwarded << parser.positionalArguments();
    return options;
}

// Qt would abort without a display; a platform chosen on purpose (offscreen, for the demo) is the
// caller's business.
bool hasGraphicalSession() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The signal handler writes one byte to the second end; the notifier watches the first end in the
// event loop.
int signalPipe[2] = {-1, -1};

void onStopSignal(int) {
    const char byte = 1;
    // Only write is called, as a signal handler may make only async-signal-safe calls.
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("Parlanote"));
    // The Wayland app id: compositors match it to parlanote.desktop (and users' window rules to it).
    QGuiApplication::setDesktopFileName(QStringLiteral("parlanote"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PARLANOTE_VERSION));
    const Options options = parseOptions(argc, argv);

    // A second launch hands its arguments over and exits before it shows anything.
    const QString folder = XdgAppPaths().recordingsDirectory();
    // The socket lives in this folder; without it there is no way to find another instance.
    if (folder.isEmpty()) {
        std::fputs("parlanote: no private runtime folder\n", stderr);
        return 1;
    }
    const QString socketPath = folder + QStringLiteral("/instance");
    QString reply;
    // Tried before any display is opened, so control commands work from a terminal with no
    // session.
    const SingleInstance::Handover handover = SingleInstance::handOver(socketPath, options.forwarded, &reply);
    if (handover == SingleInstance::Handover::delivered) {
        if (!reply.isEmpty())
            std::printf("%s\n", qPrintable(reply));
        return 0;
    }
    if (handover == SingleInstance::Handover::unanswered) {
        std::fputs("parlanote: the running Parlanote did not take the request\n", stderr);
        return 1;
    }
    // A command such as "--toggle" needs a running instance, but a lone callback URL starts
    // Parlanote and is dispatched to it below.
    if (!options.forwarded.isEmpty() && options.forwarded.first().startsWith(QStringLiteral("--"))) {
        std::fputs("parlanote: Parlanote is not running\n", stderr);
        return 1;
    }

    if (!hasGraphicalSession()) {
        std::fputs("Parlanote needs a graphical session (X11 or Wayland)\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // Parlanote lives in the tray, so closing its last window must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    SingleInstance instance(socketPath);
    // Another launch may have become the instance since the first hand-over, so the socket is
    // claimed only if nobody answers now.
    switch (instance.claimOrHandOver(options.forwarded)) {
    case SingleInstance::Handover::delivered:
        return 0;
    case SingleInstance::Handover::unanswered:
        std::fputs("parlanote: the running Parlanote did not take the request\n", stderr);
        return 1;
    case SingleInstance::Handover::noInstance:
        break;
    }

    AppDelegate delegate;
    instance.onArguments = [&delegate](const QStringList& arguments) { return delegate.dispatch(arguments); };
    // The socket is freed before a relaunch, so the new program claims it instead of handing over
    // to this ending one.
    delegate.beforeRelaunch = [&instance] { instance.stopListening(); };

    ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe);
    QSocketNotifier stopNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    // Quitting by signal also goes through aboutToQuit, so the delegate's cleanup runs then too.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);

    delegate.applicationDidFinishLaunching();
    if (!options.forwarded.isEmpty())
        QMetaObject::invokeMethod(
            &delegate, [&] { delegate.dispatch(options.forwarded); }, Qt::QueuedConnection);
    return app.exec();
}
