/*
 * Checks the text HotkeyDisplayFormatter gives for a shortcut stored as a modifier bit set plus a
 * key code, and the keyName lookup behind the key part. The rows fix the bits it shows: 256 Super,
 * 512 Shift, 2048 Alt and 4096 Ctrl. Names always come in the order Ctrl, Alt, Shift, Super, so
 * 6912 (4096+2048+512+256) shows all four.
 */
#include "core/settings/HotkeyDisplayFormatter.h"

#include <QTest>

using namespace parlanote;

class HotkeyDisplayFormatterTest : public QObject {
    Q_OBJECT

private slots:
    void combined_data() {
        QTest::addColumn<qint64>("modifiers");
        QTest::addColumn<qint64>("keyCode");
        QTest::addColumn<QString>("text");
        QTest::newRow("Option-Space") << qint64(2048) << qint64(49) << QString("Alt+Space");
        QTest::newRow("Command-Shift-K") << qint64(768) << qint64(40) << QString("Shift+Super+K");
        QTest::newRow("all four in order") << qint64(6912) << qint64(49) << QString("Ctrl+Alt+Shift+Super+Space");
        QTest::newRow("Esc alone") << qint64(0) << qint64(53) << QString("Esc");
        QTest::newRow("unnamed code") << qint64(0) << qint64(52) << QString("Key 52");
        // Bit 0x80 names no modifier, so 0x80|256 shows only Super, and key code 0 is A.
        QTest::newRow("foreign bit adds nothing") << qint64(0x80 | 256) << qint64(0) << QString("Super+A");
        // A key code of -1 means no key, so the modifiers stand alone; with no modifiers either,
        // the text is a dash.
        QTest::newRow("modifier only") << qint64(2048) << qint64(-1) << QString("Alt");
        QTest::newRow("nothing at all") << qint64(0) << qint64(-1) << QString("—");
    }

    void combined() {
        QFETCH(qint64, modifiers);
        QFETCH(qint64, keyCode);
        QFETCH(QString, text);
        QCOMPARE(HotkeyDisplayFormatter::combined(modifiers, keyCode), text);
    }

    void splitGivesModifierNamesAndKey() {
        // split gives the same modifier names as a list in the same order, with the key name kept
        // apart.
        const auto parts = HotkeyDisplayFormatter::split(4096 | 512, 36);
        QCOMPARE(parts.modifiers, (QStringList{"Ctrl", "Shift"}));
        QCOMPARE(parts.key, QStringLiteral("Return"));
    }

    void keyNames_data() {
        QTest::addColumn<quint32>("code");
        QTest::addColumn<QString>("name");
        // Codes without a name, such as 10, 52 and 54, fall back to "Key" and the number. The
        // codes do not run in key order: 22 is 6 while 23 is 5.
        const QList<std::pair<quint32, QString>> rows{
            {0, "A"},       {9, "V"},         {10, "Key 10"}, {11, "B"},      {17, "T"},
            {18, "1"},      {22, "6"},        {23, "5"},      {29, "0"},      {30, "]"},
            {35, "P"},      {36, "Return"},   {42, "\\"},     {47, "."},      {48, "Tab"},
            {49, "Space"},  {50, "`"},        {51, "Delete"}, {52, "Key 52"}, {53, "Esc"},
            {54, "Key 54"}, {122, "Key 122"}, {123, "Left"},  {126, "Up"},    {127, "Key 127"}};
        for (const auto& [code, name] : rows)
            QTest::addRow("%u", code) << code << name;
    }

    void keyNames() {
        QFETCH(quint32, code);
        QFETCH(QString, name);
        QCOMPARE(keyName(code), name);
    }
};

QTEST_GUILESS_MAIN(HotkeyDisplayFormatterTest)
#include "tst_hotkeydisplayformatter.moc"
