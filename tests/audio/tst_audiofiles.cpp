/*
 * Exercises the FFmpeg audio factory in a temporary folder. A writer fed a 300 Hz tone in
 * 341-frame pieces must give an .m4a file whose read-back length equals the frames written, with
 * mode 0600, and which ffmpeg decodes without errors. The reader's prefix copy is checked the same
 * way. Unreadable files must raise AudioFileError. The converter must turn 48 kHz stereo or 44.1
 * kHz mono into about 16000 frames a second, and a zero sample rate gets no converter.
 */
#include "platform/linux/FfmpegAudio.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <sys/stat.h>

using namespace parlanote;

namespace {

// One float per frame: a 300 Hz sine computed as if sampled at 16000 Hz, scaled to the given
// amplitude.
std::vector<float> tone(int frames, float amplitude) {
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[std::size_t(i)] = amplitude * float(std::sin(2 * M_PI * 300.0 * i / 16000.0));
    return samples;
}

// FFmpeg's own verdict on a file: decodes without a single error.
bool decodesCleanly(const QString& path) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", path, "-f", "null", "-"});
    // False if ffmpeg cannot start or runs past 30 s; with "-v error" any text on standard error
    // counts as a decoding error, even at exit code 0.
    return ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0 && ffmpeg.readAllStandardError().isEmpty();
}

void writeRecording(FfmpegAudioFactory& factory, const QString& path, int frames) {
    auto writer = factory.makeWriter(path);
    const std::vector<float> samples = tone(frames, 0.3f);
    // 341 divides none of the tested lengths, so the writer also gets a short last piece: 700
    // frames are written as 341, 341 and 18.
    for (int done = 0; done < frames; done += 341)
        writer->write(samples.data() + done, std::min(341, frames - done));
    writer->finish();
}

mode_t modeOf(const QString& path) {
    struct stat info {};
    // Keeps only the permission bits; a failed stat gives 0, which never equals the expected 0600.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

} // namespace

class AudioFilesTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    FfmpegAudioFactory m_factory;

private slots:
    void recordingKeepsItsExactLength_data() {
        QTest::addColumn<int>("frames");
        // AAC frames hold 1024 samples: 16384 is exactly 16 of them, 48123 ends inside one, and
        // 700 is less than a single frame.
        QTest::newRow("whole AAC frames") << 16384;
        QTest::newRow("odd length") << 48123;
        QTest::newRow("shorter than a frame") << 700;
    }

    void recordingKeepsItsExactLength() {
        QFETCH(int, frames);
        const QString path = m_dir.filePath(QStringLiteral("rec%1.m4a").arg(frames));
        writeRecording(m_factory, path, frames);
        QCOMPARE(m_factory.reader()->lengthInFrames(path), qint64(frames));
        QCOMPARE(modeOf(path), mode_t(0600));
        QVERIFY(decodesCleanly(path));
    }

    void prefixCopyIsExactWithoutReencoding_data() {
        QTest::addColumn<qint64>("cut");
        // With 1024-frame packets, 40960 is the end of packet 40, 41600 lies 640 frames into the
        // next packet, and 500 is inside the first.
        QTest::newRow("inside a packet") << qint64(41600);
        QTest::newRow("on a packet edge") << qint64(40960);
        QTest::newRow("first packet") << qint64(500);
    }

    void prefixCopyIsExactWithoutReencoding() {
        QFETCH(qint64, cut);
        const QString input = m_dir.filePath(QStringLiteral("long%1.m4a").arg(cut));
        const QString output = m_dir.filePath(QStringLiteral("cut%1.m4a").arg(cut));
        writeRecording(m_factory, input, 80000);
        m_factory.reader()->copyPrefix(input, cut, output);
        QCOMPARE(m_factory.reader()->lengthInFrames(output), cut);
        QCOMPARE(modeOf(output), mode_t(0600));
        QVERIFY(decodesCleanly(output));
        // A smaller output shows the copy really dropped the audio after the cut.
        QVERIFY(QFileInfo(output).size() < QFileInfo(input).size());
    }

    void unreadableRecordingIsAnError() {
        const QString junk = m_dir.filePath(QStringLiteral("junk.m4a"));
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not audio");
        file.close();
        QVERIFY_THROWS_EXCEPTION(AudioFileError, m_factory.reader()->lengthInFrames(junk));
        QVERIFY_THROWS_EXCEPTION(AudioFileError, m_factory.reader()->copyPrefix(junk, 100, m_dir.filePath("x.m4a")));
    }

    void converterGivesSixteenThousandFramesASecond_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("48 kHz stereo") << 48000 << 2;
        QTest::newRow("44.1 kHz mono") << 44100 << 1;
    }

    void converterGivesSixteenThousandFramesASecond() {
        QFETCH(int, rate);
        QFETCH(int, channels);
        auto converter = m_factory.makeConverter({rate, channels});
        QVERIFY(converter);
        const std::vector<float> block(std::size_t(1024 * channels), 0.25f);
        std::vector<float> output;
        int produced = 0;
        // Integer division rounds down: at 48000 Hz this is 468 blocks, and expected becomes 468 ×
        // 1024 × 16000 / 48000 = 159744 frames, which must match within 32 frames.
        const int blocks = rate * 10 / 1024; // ten seconds
        for (int i = 0; i < blocks; ++i)
            produced += converter->convert(block.data(), 1024, output);
        const int expected = int(qint64(blocks) * 1024 * 16000 / rate);
        QVERIFY2(std::abs(produced - expected) <= 32,
                 qPrintable(QStringLiteral("%1 vs %2").arg(produced).arg(expected)));
        // One float per produced frame, so the converted output holds a single channel.
        QCOMPARE(qsizetype(output.size()), qsizetype(produced));
        // A constant 0.25 input must still come out near 0.25 at the end.
        QVERIFY(std::abs(output.back() - 0.25f) < 0.01f);
    }

    void unusableFormatHasNoConverter() { QVERIFY(!m_factory.makeConverter({0, 2})); }
};

QTEST_GUILESS_MAIN(AudioFilesTest)
#include "tst_audiofiles.moc"
