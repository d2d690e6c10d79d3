// A stand-in for the desktop portal's global shortcuts on the session bus; prints "ready" once it holds
// the portal's name. See FakeShortcutsPortal.h for how tests steer it.
#include "support/FakeShortcutsPortal.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    parlanote::test::FakeShortcutsPortal portal(QDBusConnection::sessionBus());
    if (!portal.isRunning()) {
        std::fprintf(stderr, "fake-shortcuts-portal: the portal's name is taken or there is no session bus\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
