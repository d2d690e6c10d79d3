// Prints the CPU the recording HUD costs while it shows each moving state, and while hidden, as a share
// of one core over real time. Run inside a desktop: scripts/desktop-session build/release/bench/overlay_bench
#include "core/support/SystemClock.h"
#include "ui/hud/RecordingHUDController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <ctime>

using namespace parlanote;
using Phase = RecordingFlowCoordinator::Phase;

namespace {

double cpuSeconds() {
    timespec spent{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    return double(spent.tv_sec) + double(spent.tv_nsec) / 1e9;
}

// Runs the event loop for a while and prints the share of one core it took.
void measure(const char* what, int milliseconds, const std::function<void()>& during = {}) {
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // An event loop, not QTest::qWait, which polls every 10 ms and would be measured too.
    QEventLoop loop;
    QTimer feed;
    if (during) {
        QObject::connect(&feed, &QTimer::timeout, during);
        feed.start(1000 / 12);
    }
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    const double share = (cpuSeconds() - cpuBefore) / (double(wall.elapsed()) / 1000.0) * 100.0;
    std::printf("%-34s %5.2f %% of one core\n", what, share);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    SystemClock clock;
    RecordingHUDController hud(clock, [] { return HUDPlacement::nearCursor; });
    float level = 0;

    hud.handle(Phase::recording);
    hud.handle(Phase::idle);
    measure("hidden", 5000);
    hud.handle(Phase::recording);
    measure("silent", 5000);
    hud.handleSpeechActivity(true);
    measure("speaking (levels 12 per second)", 5000, [&] {
        level = level > 0.05f ? 0.005f : level + 0.01f;
        hud.viewModel().ingestLevel(level);
    });
    hud.handle(Phase::processing);
    measure("processing", 5000);
    hud.handle(Phase::idle);
    measure("hidden again", 5000);
    return 0;
}
