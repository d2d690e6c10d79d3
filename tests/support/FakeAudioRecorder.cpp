/*
 * Plays a scripted recorder: a start can throw, and a stop waits on the test clock, then writes a
 * small file in its own temporary folder and hands back its path.
 */
#include "support/FakeAudioRecorder.h"

#include <QFile>

namespace parlanote::test {

void FakeAudioRecorder::startRecording() {
    if (failStart)
        throw std::runtime_error("engine did not start");
    isRecording = true;
    ++starts;
}

QCoro::Task<std::optional<QString>> FakeAudioRecorder::stopRecording() {
    ++stops;
    if (stopDelay > Duration::zero())
        co_await m_clock.sleep(stopDelay);
    isRecording = false;
    if (!produceFile)
        co_return std::nullopt;
    // Named by the count of earlier files: the first stop gives parlanote_0.m4a and the second
    // gives parlanote_1.m4a.
    const QString path = m_dir.filePath(QStringLiteral("parlanote_%1.m4a").arg(files.size()));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("not really audio");
    files.append(path);
    co_return path;
}

bool FakeAudioRecorder::anyFileLeft() const {
    return std::any_of(files.begin(), files.end(), [](const QString& path) { return QFile::exists(path); });
}

} // namespace parlanote::test
