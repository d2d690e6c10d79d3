/*
 * Checks the signal-processing pieces of the audio pipeline on synthetic per-block RMS values.
 * These are the speech detector's hysteresis, the trimmer's search for the last speech and the
 * window it keeps, the recorder's loudness bucket, and the level envelope and bar smoothing used
 * for display. Most tests build an RmsTimeline with the local helper, whose blocks are contiguous
 * and equally sized.
 */
#include "core/audio/AudioLevel.h"
#include "core/audio/AudioRecorder.h"
#include "core/audio/SilenceTrimmer.h"
#include "core/audio/SpeechActivityDetector.h"

#include <QTest>

using namespace parlanote;

namespace {

// One 1024-frame block at 48 kHz gives 341 or 342 frames at 16 kHz; these tests use round 1000s.
RmsTimeline timeline(const QList<float>& rms, quint32 framesPerBlock) {
    // Each block starts where the previous one ended, so with 1000 frames per block, block 2
    // starts at frame 2000.
    RmsTimeline samples;
    qint64 start = 0;
    for (float value : rms) {
        samples.append({start, framesPerBlock, value});
        start += framesPerBlock;
    }
    return samples;
}

} // namespace

class AudioSignalsTest : public QObject {
    Q_OBJECT

private slots:
    void detectorNeedsThreeBlocksEitherWay() {
        SpeechActivityDetector detector;
        QList<bool> changes;
        // The lone 0.001 at index 2 restarts the loud count, so speech begins only at index 5
        // after blocks 3 to 5; likewise the loud block at index 8 restarts the quiet count, so
        // silence returns only at index 11.
        for (float rms : {0.5f, 0.5f, 0.001f, 0.5f, 0.5f, 0.5f, 0.003f, 0.003f, 0.5f, 0.0f, 0.0f, 0.0f})
            changes << detector.process(rms);
        QCOMPARE(changes,
                 (QList<bool>{false, false, false, false, false, true, false, false, false, false, false, true}));
        QVERIFY(!detector.isSpeaking);
    }

    void lastSpeechNeedsTwoLoudBlocks() {
        // Only a run of at least two loud blocks counts as speech: alternating single blocks and
        // one lone block give nothing, and in the second case index 1 wins because the lone loud
        // block at index 3 is ignored.
        QCOMPARE(SilenceTrimmer::lastSpeechSampleIndex(timeline({0.5f, 0.002f, 0.5f, 0.002f}, 1000)), std::nullopt);
        QCOMPARE(SilenceTrimmer::lastSpeechSampleIndex(timeline({0.5f, 0.5f, 0.002f, 0.5f}, 1000)), qsizetype(1));
        QCOMPARE(SilenceTrimmer::lastSpeechSampleIndex(timeline({0.5f}, 1000)), std::nullopt);
    }

    void trimWindow_data() {
        QTest::addColumn<qint64>("speechEnd");
        QTest::addColumn<qint64>("totalFrames");
        QTest::addColumn<qint64>("windowEnd"); // -1: no trimming
        // In every trimming row the kept end is speechEnd plus 1600 frames, which is 100 ms at 16
        // kHz, for example 40000 + 1600 = 41600. A silent tail of 4000 frames is too short to
        // trim, while a tail of exactly 4800 frames (300 ms) is trimmed.
        QTest::newRow("long silence") << qint64(40000) << qint64(80000) << qint64(41600);
        QTest::newRow("tail under 300 ms") << qint64(76000) << qint64(80000) << qint64(-1);
        QTest::newRow("tail of 1000") << qint64(79000) << qint64(80000) << qint64(-1);
        QTest::newRow("margin capped") << qint64(79000) << qint64(84000) << qint64(80600);
        QTest::newRow("tail of exactly 300 ms") << qint64(76000) << qint64(80800) << qint64(77600);
    }

    void trimWindow() {
        QFETCH(qint64, speechEnd);
        QFETCH(qint64, totalFrames);
        QFETCH(qint64, windowEnd);
        // Loud blocks of 1000 frames up to speechEnd, then quiet ones.
        QList<float> rms;
        // A block is loud when it starts before speechEnd, so speech ends exactly at speechEnd,
        // since every row uses a multiple of 1000.
        for (qint64 frame = 0; frame < totalFrames; frame += 1000)
            rms << (frame < speechEnd ? 0.2f : 0.001f);
        const auto window = SilenceTrimmer::computeTrimWindow(timeline(rms, 1000), totalFrames, 16000);
        // When trimming happens the window always starts at frame 0; only its end moves.
        QCOMPARE(window ? window->endFrame : -1, windowEnd);
        if (window)
            QCOMPARE(window->startFrame, qint64(0));
    }

    void noSpeechMeansNoTrimming() {
        // Both an empty timeline and an all-quiet one give no window, so nothing is trimmed when
        // no speech is found.
        QCOMPARE(SilenceTrimmer::computeTrimWindow({}, 1000, 16000), std::nullopt);
        QCOMPARE(SilenceTrimmer::computeTrimWindow(timeline({0.001f, 0.001f}, 1000), 2000, 16000), std::nullopt);
    }

    void loudnessClass_data() {
        QTest::addColumn<float>("rms");
        QTest::addColumn<QString>("bucket");
        // The row names give each RMS on the 16-bit sample scale, for example 0.05 * 32768 =
        // 1638.4.
        QTest::newRow("163.84: quiet") << 0.005f << "quiet";
        QTest::newRow("1638.4: normal") << 0.05f << "normal";
        QTest::newRow("3276.8: loud") << 0.1f << "loud";
    }

    void loudnessClass() {
        QFETCH(float, rms);
        QFETCH(QString, bucket);
        // 100 blocks of 1000 frames fill the window; anything after it does not count.
        QList<float> values(100, rms);
        values << 1.0f << 1.0f;
        QCOMPARE(AudioRecorder::computeAudioRmsBucket(timeline(values, 1000)), std::optional(bucket));
    }

    void noLoudnessClassWithoutFrames() {
        QCOMPARE(AudioRecorder::computeAudioRmsBucket({}), std::nullopt);
        // Blocks with zero frames count as no audio, so no bucket is given even though their RMS
        // values are loud.
        QCOMPARE(AudioRecorder::computeAudioRmsBucket(timeline({0.5f, 0.5f}, 0)), std::nullopt);
    }

    void envelopeRisesFastFallsSlowly() {
        AudioLevelEnvelope envelope;
        envelope.ingest(0.5f);
        // A rising input moves the envelope 0.6 of the way towards it, so 0.5 from 0 gives 0.3;
        // 0.39999998 is 1 - 0.6 as a float, which keeps the comparison exact.
        QCOMPARE(envelope.value, 0.6f * 0.5f + 0.39999998f * 0.0f);
        QCOMPARE(envelope.value, 0.3f);
        envelope.ingest(0.002f); // below the floor: falls as if silent
        // A falling input decays the previous value by a factor of 0.85 per block.
        QCOMPARE(envelope.value, 0.85f * 0.3f);
        // NaN counts as silence, so it decays the value by the same factor instead of turning it
        // into NaN.
        envelope.ingest(std::numeric_limits<float>::quiet_NaN());
        QCOMPARE(envelope.value, 0.85f * 0.85f * 0.3f);
    }

    void barsAreSmoothed() {
        // Each inner bar becomes half itself plus a quarter of each neighbour, and an end bar
        // treats its missing neighbour as itself, giving 0.75 * 1 + 0.25 * 0 = 0.75; a list of two
        // bars comes back unchanged.
        QCOMPARE(AudioLevel::smoothedHeights({0.0f, 1.0f, 0.0f}), (QList<float>{0.25f, 0.5f, 0.25f}));
        QCOMPARE(AudioLevel::smoothedHeights({0.3f, 0.9f}), (QList<float>{0.3f, 0.9f}));
        QCOMPARE(AudioLevel::smoothedHeights({1.0f, 0.0f, 0.0f, 1.0f}), (QList<float>{0.75f, 0.25f, 0.25f, 0.75f}));
    }
};

QTEST_GUILESS_MAIN(AudioSignalsTest)
#include "tst_audiosignals.moc"
