// The overlays' formulas against their description: placement of the pill and the island, bar heights
// and opacity, the design tokens.
#include "ui/design/Tokens.h"
#include "ui/hud/HUDBars.h"
#include "ui/hud/OverlayGeometry.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace parlanote;
using namespace parlanote::OverlayGeometry;

Q_DECLARE_METATYPE(HUDPlacement)
Q_DECLARE_METATYPE(RecordingHUDMode)

namespace {
// A 1440 × 900 screen whose visible frame leaves out a 25-point bar at the top and a 70-point dock.
const QRectF visible(0, 70, 1440, 805);
} // namespace

class OverlayFormulasTest : public QObject {
    Q_OBJECT

private slots:
    void pillPlacement_data() {
        QTest::addColumn<HUDPlacement>("placement");
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QPointF>("origin");
        // Centred 12 below the pointer: x = P.x − 36.5, y = P.y − 42 − 12.
        QTest::newRow("below the pointer") << HUDPlacement::nearCursor << QPointF(700, 500) << QPointF(663.5, 446);
        // Below would leave the frame: 12 above the pointer instead.
        QTest::newRow("near the bottom edge") << HUDPlacement::nearCursor << QPointF(700, 100) << QPointF(663.5, 112);
        // Pushed left so that it ends 73 inside the frame.
        QTest::newRow("near the right edge") << HUDPlacement::nearCursor << QPointF(1430, 500) << QPointF(1367, 446);
        QTest::newRow("near the left edge") << HUDPlacement::nearCursor << QPointF(10, 500) << QPointF(0, 446);
        // Above the pointer would leave the top: clamped to maxY − 42.
        QTest::newRow("pointer in the dock, frame top")
            << HUDPlacement::nearCursor << QPointF(700, 870) << QPointF(663.5, 816);
        QTest::newRow("bottom centre") << HUDPlacement::bottomCenter << QPointF(10, 10) << QPointF(683.5, 82);
    }

    void pillPlacement() {
        QFETCH(HUDPlacement, placement);
        QFETCH(QPointF, pointer);
        QFETCH(QPointF, origin);
        QCOMPARE(hudOrigin(placement, pointer, visible), origin);
    }

    void islandFrame_data() {
        QTest::addColumn<QPointF>("pill");
        QTest::addColumn<QRectF>("frame");
        // 4 above the pill, centred on it: x = A.midX − 180, y = A.maxY + 4.
        QTest::newRow("above the pill") << QPointF(663.5, 446) << QRectF(520, 492, 360, 56);
        // No room above: 4 below the pill.
        QTest::newRow("pill near the top") << QPointF(663.5, 816) << QRectF(520, 756, 360, 56);
        QTest::newRow("pill near the right edge") << QPointF(1367, 446) << QRectF(1080, 492, 360, 56);
        QTest::newRow("pill near the left edge") << QPointF(0, 446) << QRectF(0, 492, 360, 56);
    }

    void islandFrame() {
        QFETCH(QPointF, pill);
        QFETCH(QRectF, frame);
        QCOMPARE(OverlayGeometry::islandFrame(QRectF(pill, QSizeF(pillWidth, pillHeight)), visible), frame);
    }

    void liveWordsFrame_data() {
        QTest::addColumn<QPointF>("pill");
        QTest::addColumn<QRectF>("frame");
        // 4 below the pill, centred on it: x = A.midX − 150, y = A.minY − 4 − 30.
        QTest::newRow("below the pill") << QPointF(663.5, 446) << QRectF(550, 412, 300, 30);
        // The bottom centre leaves no room below: 4 above the pill.
        QTest::newRow("pill at the bottom") << QPointF(683.5, 82) << QRectF(570, 128, 300, 30);
        QTest::newRow("pill near the right edge") << QPointF(1367, 446) << QRectF(1140, 412, 300, 30);
        QTest::newRow("pill near the left edge") << QPointF(0, 446) << QRectF(0, 412, 300, 30);
        QTest::newRow("a few words") << QPointF(663.5, 446) << QRectF(640, 412, 120, 30);
    }

    void liveWordsFrame() {
        QFETCH(QPointF, pill);
        QFETCH(QRectF, frame);
        QCOMPARE(OverlayGeometry::liveWordsFrame(QRectF(pill, QSizeF(pillWidth, pillHeight)), visible, frame.width()),
                 frame);
    }

    // Qt's coordinates grow downwards from the primary screen's top: the pill 12 below the pointer.
    void conversionAtTheEdge() {
        const double height = 900;
        const QPointF pointer = toDesign(QPointF(700, 400), height);
        QCOMPARE(pointer, QPointF(700, 500));
        const QRectF pill(hudOrigin(HUDPlacement::nearCursor, pointer, visible), QSizeF(pillWidth, pillHeight));
        QCOMPARE(toQt(pill, height), QRectF(663.5, 412, 73, 42));
        QCOMPARE(toDesign(toQt(pill, height), height), pill);
    }

    void barHeights_data() {
        QTest::addColumn<RecordingHUDMode>("mode");
        QTest::addColumn<double>("t");
        QTest::addColumn<int>("bar");
        QTest::addColumn<double>("height");
        QTest::newRow("silent") << RecordingHUDMode::silent << 3.0 << 5 << 2.0;
        // p = 0: the bump sits on the centre bar, exp(0) × 0.85 × 18 + 2.
        QTest::newRow("processing, start") << RecordingHUDMode::processing << 0.0 << 5 << 17.3;
        QTest::newRow("processing, a period later") << RecordingHUDMode::processing << 0.85 << 5 << 17.3;
        // p = 0.5: d = |0 − 5| − 3 = 2 at the outermost bar.
        QTest::newRow("processing, half way") << RecordingHUDMode::processing << 0.425 << 0 << 3.2953;
        // Values worked out separately from the formula: the first pulse at 0.06 s, the second at 0.3 s.
        QTest::newRow("error, first pulse") << RecordingHUDMode::error << 0.06 << 5 << 16.1338;
        QTest::newRow("error, between the pulses") << RecordingHUDMode::error << 0.18 << 3 << 2.0001;
        QTest::newRow("error, second pulse") << RecordingHUDMode::error << 0.3 << 0 << 13.1139;
        QTest::newRow("error, second pulse, last bar") << RecordingHUDMode::error << 0.3 << 10 << 19.2403;
        // e = 0.62 at the top of the swell: (0.62 + 0.18) × 18 + 2 at the centre.
        QTest::newRow("saved, top of the swell") << RecordingHUDMode::saved << 0.45 << 5 << 16.4;
        QTest::newRow("saved, over") << RecordingHUDMode::saved << 1.15 << 5 << 0.18 * 18 + 2;
    }

    void barHeights() {
        QFETCH(RecordingHUDMode, mode);
        QFETCH(double, t);
        QFETCH(int, bar);
        QFETCH(double, height);
        const QList<double> heights = HUDBars::computeHeights(mode, t);
        QCOMPARE(heights.size(), 11);
        QVERIFY2(std::abs(heights[bar] - height) < 0.001,
                 qPrintable(QString("%1 vs %2").arg(heights[bar]).arg(height)));
    }

    // Before smoothing each neighbour counts a quarter; equal levels everywhere leave the heights as they are.
    void speakingHeights_data() {
        QTest::addColumn<float>("level");
        QTest::addColumn<double>("height");
        QTest::newRow("exactly the floor") << 0.003f << 2.0;
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 2.0;
        QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << 2.0;
        QTest::newRow("a quarter of full") << 0.0152587890625f << 11.0;
        QTest::newRow("full") << 0.06103515625f << 20.0;
        QTest::newRow("above full") << 0.5f << 20.0;
    }

    void speakingHeights() {
        QFETCH(float, level);
        QFETCH(double, height);
        HUDBars::Levels levels;
        levels.fill(level);
        const QList<double> heights = HUDBars::speakingHeights(levels);
        QCOMPARE(heights.size(), 11);
        QVERIFY2(std::abs(heights[5] - height) < 1e-4, qPrintable(QString::number(heights[5])));
    }

    void newestLevelDrivesTheCentre() {
        const HUDBars::Levels levels{0.06103515625f, 0, 0, 0, 0, 0};
        const QList<double> heights = HUDBars::speakingHeights(levels);
        QVERIFY(heights[5] > heights[4] && heights[4] > heights[3]);
        QCOMPARE(heights[4], heights[6]);
    }

    void barOpacity() {
        const HUDBars::Levels levels{0.5f, 0.0061f, 0.006103515625f, 0, 0, 0};
        QCOMPARE(HUDBars::barOpacity(RecordingHUDMode::silent, 5, levels), 0.35);
        QCOMPARE(HUDBars::barOpacity(RecordingHUDMode::speaking, 5, levels), 1.0);
        QCOMPARE(HUDBars::barOpacity(RecordingHUDMode::speaking, 4, levels), 0.45); // below the quiet level
        QCOMPARE(HUDBars::barOpacity(RecordingHUDMode::speaking, 7, levels), 1.0);  // exactly the quiet level
        QCOMPARE(HUDBars::barOpacity(RecordingHUDMode::speaking, 0, levels), 0.45);
        QCOMPARE(HUDBars::barOpacity(RecordingHUDMode::processing, 0, levels), 1.0);
    }

    void tokensAreSrgbHex() {
        const QColor accent = Tokens::Palette::accent();
        QCOMPARE(accent.redF(), float(124 / 255.0));
        QCOMPARE(accent.greenF(), float(92 / 255.0));
        QCOMPARE(accent.blueF(), 1.0f);
        QCOMPARE(accent.alphaF(), 1.0f);
        // Colours keep 16 bits a channel.
        QVERIFY(std::abs(Tokens::HUD::fill().alphaF() - 0.92f) < 1e-4f);
        QVERIFY(std::abs(Tokens::Palette::card().alphaF() - 0.06f) < 1e-4f);
    }
};

QTEST_MAIN(OverlayFormulasTest)
#include "tst_overlayformulas.moc"
