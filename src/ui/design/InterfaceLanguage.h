#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>

class QTranslator;

namespace parlanote {

// The language the interface speaks: the system's (the empty choice), English, or one of the shipped
// catalogues. Chosen once at start, before the first window: a new choice applies at the next start.
class InterfaceLanguage {
public:
    // The languages the interface offers, as codes ("de"): those whose catalogue is complete.
    static QStringList shipped();
    // What the interface will speak for a choice ("" follows the system's languages, in their order);
    // English where no catalogue fits.
    static QString resolve(const QString& choice, const QStringList& systemLanguages = QLocale::system().uiLanguages());
    // The language's own name, for the choice ("Deutsch").
    static QString nativeName(const QString& code);

    // Loads the catalogue of the choice into the application (and Qt's own, where installed), replacing
    // the ones loaded before. Returns the language now spoken.
    static QString apply(const QString& choice);
    // Loads one language's catalogue, offered or not ("en" unloads them); false when there is none.
    static bool install(const QString& language);
};

} // namespace parlanote
