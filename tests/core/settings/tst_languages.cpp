/*
 * Tests the TargetLanguage catalogue, its raw-code lookup, the name filter and the TranslationPair
 * pick rules. A helper turns language lists into display names so that expected results read as
 * names. A lookup must match a raw code exactly. The filter matches a trimmed, case-insensitive
 * query against display names only and keeps catalogue order, and a blank query returns the given
 * list untouched.
 */
#include "core/settings/LanguageFilter.h"
#include "core/settings/TranslationPair.h"

#include <QTest>

using namespace parlanote;

namespace {
// Keeps order and duplicates, so comparing the result also checks the order the filter returns.
QStringList names(const QList<TargetLanguage>& languages) {
    QStringList result;
    for (TargetLanguage language : languages)
        result << displayName(language);
    return result;
}
} // namespace

class LanguagesTest : public QObject {
    Q_OBJECT

private slots:
    void catalogueHasItsOrder() {
        const QList<TargetLanguage> all = allCases<TargetLanguage>();
        // Each enum value equals its index, so allCases yields declaration order with no gaps over
        // 0..91.
        QCOMPARE(all.size(), 92);
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(static_cast<int>(all[i]), i);
        QCOMPARE(rawValue(all.first()), QStringLiteral("sq"));
        QCOMPARE(rawValue(all.last()), QStringLiteral("yo"));
        // Sindhi comes before Serbian, so the catalogue is not sorted by display name.
        QCOMPARE(names(all).mid(65, 3), (QStringList{"Sanskrit", "Sindhi", "Serbian"}));
    }

    void codesMatchExactly_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("nn") << "nn"
                            << "Norwegian Nynorsk";
        QTest::newRow("no") << "no"
                            << "Norwegian";
        QTest::newRow("jw") << "jw"
                            << "Javanese";
        // An empty name marks a code with no match. no and jw are accepted while nb and jv are
        // not, and matching is case-sensitive with no region or three-letter forms.
        QTest::newRow("nb") << "nb"
                            << "";
        QTest::newRow("jv") << "jv"
                            << "";
        QTest::newRow("upper case") << "EN"
                                    << "";
        QTest::newRow("region") << "en-US"
                                << "";
        QTest::newRow("three letters") << "eng"
                                       << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void codesMatchExactly() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        const auto language = fromRawValue<TargetLanguage>(code);
        QCOMPARE(language ? displayName(*language) : QString(), name);
        // An accepted code maps back to itself, so no code here acts as an alias for another
        // language's raw value.
        if (language)
            QCOMPARE(rawValue(*language), code);
    }

    void filterMatchesNames_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("matches");
        // Spaces and the newline are trimmed before matching, and NOR matches lower-case names.
        QTest::newRow("NOR with blanks") << "  NOR \n" << QStringList{"Norwegian", "Norwegian Nynorsk"};
        // No display name contains "de", so German's own code finds nothing.
        QTest::newRow("de: codes are not searched") << "de" << QStringList{};
        QTest::newRow("ish, any case") << "ISH"
                                       << QStringList{"Danish",  "English", "Finnish", "Luxembourgish", "Polish",
                                                      "Spanish", "Swedish", "Turkish", "Yiddish"};
        QTest::newRow("an anywhere") << "an"
                                     << QStringList{"Albanian",   "Armenian",       "Azerbaijani", "Belarusian",
                                                    "Bosnian",    "Bulgarian",      "Catalan",     "Croatian",
                                                    "Danish",     "Estonian",       "Galician",    "Georgian",
                                                    "German",     "Haitian Creole", "Hungarian",   "Icelandic",
                                                    "Indonesian", "Italian",        "Japanese",    "Javanese",
                                                    "Kannada",    "Korean",         "Latvian",     "Lithuanian",
                                                    "Macedonian", "Mongolian",      "Norwegian",   "Norwegian Nynorsk",
                                                    "Occitan",    "Persian",        "Romanian",    "Russian",
                                                    "Sanskrit",   "Serbian",        "Slovenian",   "Spanish",
                                                    "Sundanese",  "Tibetan",        "Ukrainian"};
    }

    void filterMatchesNames() {
        QFETCH(QString, query);
        QFETCH(QStringList, matches);
        QCOMPARE(names(LanguageFilter::matching(query, allCases<TargetLanguage>())), matches);
    }

    void blankQueryReturnsTheListUnchanged() {
        const QList<TargetLanguage> given{TargetLanguage::fr, TargetLanguage::fr, TargetLanguage::de};
        // A query of only whitespace counts as blank, and duplicates and order pass through as
        // given.
        QCOMPARE(LanguageFilter::matching(" \t", given), given);
        QCOMPARE(LanguageFilter::matching("", {}), QList<TargetLanguage>{});
    }

    // The overview page's swap and pick rules for the translation pair.
    void translationPairRules() {
        using L = TargetLanguage;
        // A nullopt source stands for automatic detection, and saved is the ordered list the pick
        // rules choose from.
        const QList<L> saved{L::en, L::es, L::de};
        using P = TranslationPair;
        QCOMPARE((P{L::en, L::es}.swapped(saved)), (P{L::es, L::en}));
        // Automatic source: the old target becomes the source, the target moves to another saved language.
        QCOMPARE((P{std::nullopt, L::es}.swapped(saved)), (P{L::es, L::en}));
        QCOMPARE((P{std::nullopt, L::es}.swapped({L::es})), (P{L::es, L::es})); // no other saved language
        // Picking the target's language as the source: the target takes the old source.
        QCOMPARE((P{L::de, L::es}.withSource(L::es, saved)), (P{L::es, L::de}));
        // With an automatic source there is no old source to hand to the target. The target
        // therefore moves to en, the first saved language other than es, and with only es saved it
        // stays es.
        QCOMPARE((P{std::nullopt, L::es}.withSource(L::es, saved)), (P{L::es, L::en}));
        QCOMPARE((P{std::nullopt, L::es}.withSource(L::es, {L::es})), (P{L::es, L::es}));
        // When the new source differs from the target, only the source changes.
        QCOMPARE((P{L::en, L::es}.withSource(L::de, saved)), (P{L::de, L::es}));
        // Picking the source's language as the target: the source takes the old target.
        QCOMPARE((P{L::en, L::es}.withTarget(L::en)), (P{L::es, L::en}));
        // An automatic source cannot clash with en, so only the target changes.
        QCOMPARE((P{std::nullopt, L::es}.withTarget(L::en)), (P{std::nullopt, L::en}));
    }
};

QTEST_GUILESS_MAIN(LanguagesTest)
#include "tst_languages.moc"
