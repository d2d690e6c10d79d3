#include "ui/design/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace parlanote {

namespace {

// Installed for the life of the application; a second apply() replaces them.
std::unique_ptr<QTranslator>& ownCatalogue() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::unique_ptr<QTranslator>& qtCatalogue() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

void replace(std::unique_ptr<QTranslator>& slot, std::unique_ptr<QTranslator> next) {
    if (slot)
        QCoreApplication::removeTranslator(slot.get());
    slot = std::move(next);
    if (slot)
        QCoreApplication::installTranslator(slot.get());
}

std::unique_ptr<QTranslator> load(const QString& name, const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, folder))
        return nullptr;
    return translator;
}

} // namespace

QStringList InterfaceLanguage::shipped() {
    return QStringLiteral(PARLANOTE_INTERFACE_LANGUAGES).split(u',', Qt::SkipEmptyParts);
}

QString InterfaceLanguage::resolve(const QString& choice, const QStringList& systemLanguages) {
    const QString english = QStringLiteral("en");
    if (!choice.isEmpty())
        return shipped().contains(choice) ? choice : english;
    for (const QString& language : systemLanguages) {
        const QString code = QLocale(language).name().section(u'_', 0, 0);
        if (code == english || shipped().contains(code))
            return code;
    }
    return english;
}

QString InterfaceLanguage::nativeName(const QString& code) {
    const QString name = QLocale(code).nativeLanguageName();
    return name.isEmpty() ? code : name.left(1).toUpper() + name.mid(1);
}

QString InterfaceLanguage::apply(const QString& choice) {
    const QString language = resolve(choice);
    if (language == QStringLiteral("en")) {
        replace(ownCatalogue(), nullptr);
        replace(qtCatalogue(), nullptr);
        return language;
    }
    replace(ownCatalogue(), load(QStringLiteral("parlanote_") + language, QStringLiteral(":/i18n")));
    replace(qtCatalogue(),
            load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    return language;
}

} // namespace parlanote
