// Which language the interface speaks: the user's choice, else the first of the system's languages with a
// catalogue, else English; and that choosing it loads (and unloads) the catalogue.
#include "ui/design/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QTest>

using namespace parlanote;

class InterfaceLanguageTest : public QObject {
    Q_OBJECT

private slots:
    // An empty choice walks the system list matching only the language part ("de-DE" gives "de").
    // It takes the first entry with a shipped catalogue, or English when none has one. English
    // counts as available, so "en-GB" before "de-DE" gives "en". A choice that is not shipped
    // ("pt") falls back to English, not to the system list.
    void resolve_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("the system's first") << "" << QStringList{"de-DE", "en-US"} << "de";
        QTest::newRow("the first with a catalogue") << "" << QStringList{"pt-BR", "fr-CA", "de"} << "fr";
        QTest::newRow("English before the rest") << "" << QStringList{"en-GB", "de-DE"} << "en";
        QTest::newRow("none with a catalogue") << "" << QStringList{"pt-BR", "ja-JP"} << "en";
        QTest::newRow("the user's choice") << "es" << QStringList{"de-DE"} << "es";
        QTest::newRow("English by choice") << "en" << QStringList{"fr-FR"} << "en";
        QTest::newRow("a choice not offered") << "pt" << QStringList{"de-DE"} << "en";
    }
    void resolve() {
        QFETCH(QString, choice);
        QFETCH(QStringList, system);
        QFETCH(QString, spoken);
        QCOMPARE(InterfaceLanguage::resolve(choice, system), spoken);
    }

    // apply returns the language it set and swaps catalogues: after "fr" then "de" the strings are
    // German, so the French catalogue does not linger. Applying "en" leaves the source text.
    // Shortcut text under the "parlanote::Keys" context is translated too, e.g. "Ctrl+Shift+V"
    // becomes "Ctrl+Maj+V" in French.
    void choosingALanguageLoadsItsCatalogue() {
        QCOMPARE(InterfaceLanguage::shipped(), (QStringList{"de", "es", "fr"}));
        QCOMPARE(InterfaceLanguage::apply("fr"), QString("fr"));
        QCOMPARE(QCoreApplication::translate("parlanote::SettingsPage", "Launch at login"),
                 QString("Lancer à l\u2019ouverture de session"));
        QCOMPARE(QCoreApplication::translate("parlanote::Keys", "Ctrl+Shift+V"), QString("Ctrl+Maj+V"));
        QCOMPARE(InterfaceLanguage::apply("de"), QString("de"));
        QCOMPARE(QCoreApplication::translate("parlanote::SettingsPage", "Launch at login"),
                 QString("Bei der Anmeldung starten"));
        QCOMPARE(InterfaceLanguage::apply("en"), QString("en"));
        QCOMPARE(QCoreApplication::translate("parlanote::SettingsPage", "Launch at login"), QString("Launch at login"));
        QCOMPARE(InterfaceLanguage::nativeName("de"), QString("Deutsch"));
        QCOMPARE(InterfaceLanguage::nativeName("es"), QString("Español"));
    }
};

QTEST_GUILESS_MAIN(InterfaceLanguageTest)
#include "tst_interfacelanguage.moc"
