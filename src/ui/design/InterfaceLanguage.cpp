/*
 * Chooses and loads the interface language. resolve maps a choice, or the system's languages, to a
 * shipped code or "en". install swaps the application's catalogue and Qt's in two process-wide
 * slots. apply combines the two and, for an explicit choice, sets the default locale.
 */
#include "ui/design/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace parlanote {

namespace {

// Installed for the life of the application; a second apply() replaces them.
std::unique_ptr<QTranslator>& ownCatalogue() {
    // Function-local statics hold the installed translators. They live until the process ends.
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::unique_ptr<QTranslator>& qtCatalogue() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// The old translator is removed before the slot releases it, so each slot has at most one
// translator installed. A null next just empties the slot.
void replace(std::unique_ptr<QTranslator>& slot, std::unique_ptr<QTranslator> next) {
    if (slot)
        QCoreApplication::removeTranslator(slot.get());
    slot = std::move(next);
    if (slot)
        QCoreApplication::installTranslator(slot.get());
}

std::unique_ptr<QTranslator> load(const QString& name, const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    // A null result means no catalogue could be loaded for that name.
    if (!translator->load(name, folder))
        return nullptr;
    return translator;
}

} // namespace

QStringList InterfaceLanguage::shipped() {
    // Empty items are skipped, so "de,,fr," gives ["de", "fr"].
    return QStringLiteral(PARLANOTE_INTERFACE_LANGUAGES).split(u',', Qt::SkipEmptyParts);
}

QString InterfaceLanguage::resolve(const QString& choice, const QStringList& systemLanguages) {
    const QString english = QStringLiteral("en");
    if (!choice.isEmpty())
        return shipped().contains(choice) ? choice : english;
    for (const QString& language : systemLanguages) {
        // For example, "de-AT" becomes the locale name "de_AT" and then the code "de". The first
        // system language that is English or shipped wins.
        const QString code = QLocale(language).name().section(u'_', 0, 0);
        if (code == english || shipped().contains(code))
            return code;
    }
    return english;
}

// As each language calls itself; Qt's own names carry a country ("español de España").
QString InterfaceLanguage::nativeName(const QString& code) {
    static const QHash<QString, QString> names{{QStringLiteral("en"), QStringLiteral("English")},
                                               {QStringLiteral("de"), QStringLiteral("Deutsch")},
                                               {QStringLiteral("es"), QStringLiteral("Espa\u00f1ol")},
                                               {QStringLiteral("fr"), QStringLiteral("Fran\u00e7ais")}};
    // A code not in the table gets Qt's native name for its locale.
    return names.value(code, QLocale(code).nativeLanguageName());
}

// A language chosen over the system's also writes times and numbers its way.
QString InterfaceLanguage::apply(const QString& choice) {
    QString language = resolve(choice);
    if (!install(language))
        language = QStringLiteral("en");
    // Following the system leaves the default locale alone.
    if (!choice.isEmpty())
        QLocale::setDefault(QLocale(language));
    return language;
}

bool InterfaceLanguage::install(const QString& language) {
    if (language == QStringLiteral("en")) {
        replace(ownCatalogue(), nullptr);
        replace(qtCatalogue(), nullptr);
        return true;
    }
    std::unique_ptr<QTranslator> own = load(QStringLiteral("parlanote_") + language, QStringLiteral(":/i18n"));
    // Without the application's own catalogue the slots are left untouched and false is returned.
    if (!own)
        return false;
    replace(ownCatalogue(), std::move(own));
    // Qt's catalogue is optional. If it fails to load, its slot is emptied but install still
    // reports success.
    replace(qtCatalogue(),
            load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    return true;
}

} // namespace parlanote
