// Stop pressed to text landed, for the real application end to end: the shortcut pressed with XTest,
// speech played into the virtual microphone, the text read from a real editor. Dictations of 5, 10, 30
// and 60 s, recognised while spoken and (the stream broken at once) uploaded after stop, side by side;
// then one long sentence without a pause, by the built-in recogniser and through a second local cloud
// as the speech server.
// Runs inside scripts/desktop-session (scripts/bench does this): e2e_bench [--runs N] [--seconds 5,10]
#include "../tests/e2e/DictationSession.h"
#include "support/TestSpeech.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace parlanote::test;

namespace {

struct Run {
    qint64 milliseconds = -1; // -1: nothing landed
    double wordErrorRate = 1;
};

Run dictate(DictationSession& s, const Speech& speech, bool streaming) {
    if (!s.startTarget() || (!streaming && !s.breakNextStream()))
        return {};
    const int recording = s.app().count("flow_phase phase=1");
    const int idle = s.app().count("flow_phase phase=0");
    if (!s.press({"key", "alt+space"}) ||
        !waitUntil([&] { return s.app().count("flow_phase phase=1") > recording; }, 5000) || !s.speak(speech.wav))
        return {};
    QElapsedTimer stop;
    s.press({"key", "alt+space"});
    stop.start();
    const bool landed = waitUntil([&] { return !s.targetText().isEmpty(); }, 120000);
    Run run{landed ? stop.elapsed() : -1, wordErrorRate(speech.text, s.targetText())};
    waitUntil([&] { return s.app().count("flow_phase phase=0") > idle; }, 30000);
    return run;
}

QString figures(std::vector<Run> runs) {
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.milliseconds < b.milliseconds; });
    if (runs.empty() || runs.front().milliseconds < 0)
        return QStringLiteral("%1").arg(QStringLiteral("failed"), 29);
    double errors = 0;
    for (const Run& run : runs)
        errors += run.wordErrorRate;
    return QStringLiteral("%1 / %2 / %3 ms  %4%")
        .arg(runs.front().milliseconds, 5)
        .arg(runs[runs.size() / 2].milliseconds, 5)
        .arg(runs.back().milliseconds, 5)
        .arg(100 * errors / double(runs.size()), 4, 'f', 0);
}

// One row: the speech dictated `runs` times each way, the figures side by side.
void row(DictationSession& s, const Speech& speech, int runs) {
    std::vector<Run> streamed;
    std::vector<Run> uploaded;
    for (int i = 0; i < runs; ++i) {
        streamed.push_back(dictate(s, speech, true));
        uploaded.push_back(dictate(s, speech, false));
    }
    std::printf("  %6.1f s  %-30s  %-30s\n", speech.seconds, qPrintable(figures(streamed)),
                qPrintable(figures(uploaded)));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv); // the session's helpers turn a GUI event loop
    const QStringList arguments = app.arguments();
    const qsizetype runsAt = arguments.indexOf(QStringLiteral("--runs"));
    const int runs = runsAt > 0 && runsAt + 1 < arguments.size() ? arguments[runsAt + 1].toInt() : 3;
    const qsizetype secondsAt = arguments.indexOf(QStringLiteral("--seconds"));
    const QStringList lengths = secondsAt > 0 && secondsAt + 1 < arguments.size() ? arguments[secondsAt + 1].split(u',')
                                                                                  : QStringList{"5", "10", "30", "60"};

    DictationSession s;
    QTemporaryDir folder;
    if (!s.start() || !s.startApp() || !s.signInBySecondLaunch()) {
        std::fprintf(stderr, "e2e_bench: the application or the local cloud did not start\n");
        return 1;
    }
    std::printf("Stop pressed to text landed, real application (%d runs each: min / median / max, mean WER)\n", runs);
    std::printf("  %8s  %-30s  %-30s\n", "speech", "recognised while spoken", "uploaded after stop");
    std::printf("  sentences with pauses\n");
    for (const QString& length : lengths)
        row(s, speakForAtLeast(length.toDouble(), folder.path(), "speech" + length), runs);
    std::printf("  one long sentence, without a pause\n");
    for (const QString& length : {QStringLiteral("10"), QStringLiteral("60")})
        row(s, speakWithoutPauses(length.toDouble(), folder.path(), "long" + length), runs);

    const Speech long10 = speakWithoutPauses(10, folder.path(), QStringLiteral("long10"));
    std::printf("  the same through a second local cloud as the speech server (OpenAI-compatible)\n");
    if (!s.startSpeechServer()) {
        std::fprintf(stderr, "e2e_bench: the speech server did not start\n");
        return 1;
    }
    row(s, long10, runs);
    s.stop();
    return 0;
}
