/*
 * Checks that registering the bundled fonts counts six files and makes the two named families
 * available. A folder holding an unreadable .ttf, or a folder that does not exist, registers none
 * and logs one line under the "fonts" category.
 */
#include "support/CapturingLogSink.h"
#include "ui/design/FontRegistrar.h"

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace parlanote;
using namespace parlanote::test;

class FontRegistrarTest : public QObject {
    Q_OBJECT

private slots:
    void bundledFontsAreRegistered() {
        QCOMPARE(FontRegistrar::registerBundledFonts(), 6);
        const QStringList families = QFontDatabase::families();
        QVERIFY(families.contains("Bricolage Grotesque"));
        QVERIFY(families.contains("Spline Sans Mono"));
    }

    void brokenFileIsLoggedAndSkipped() {
        QTemporaryDir folder;
        QFile broken(folder.filePath("broken.ttf"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a font");
        broken.close();
        CapturingLogSink log;
        // The broken file is skipped rather than stopping the run, so the count is 0 and exactly
        // one failure line is logged.
        QCOMPARE(FontRegistrar::registerBundledFonts(folder.path()), 0);
        QCOMPARE(log.messages("fonts"), QStringList{"FontRegistrar: failed to register broken.ttf: not a usable font"});
        QCOMPARE(FontRegistrar::registerBundledFonts(folder.filePath("missing")), 0);
        // last() is needed because the sink still holds the failure line from the broken file.
        QCOMPARE(log.messages("fonts").last(), QStringLiteral("FontRegistrar: no .ttf files found in bundle"));
    }
};

QTEST_MAIN(FontRegistrarTest)
#include "tst_fontregistrar.moc"
