/*
 * Holds the one table of the 92 dictation languages and the three lookups built on it. Each entry
 * pairs an enum value with its stored code and an English name marked for translation.
 * fromRawValue turns a stored or received code back into the enum through a hash built from the
 * table on first use. displayName indexes the table directly by the enum's underlying value and
 * translates the name, and allLanguages copies the values out in table order. All three therefore
 * depend on the table listing the values in exactly the enum's declaration order.
 */
#include "core/settings/TargetLanguage.h"

#include <QCoreApplication>
#include <QHash>

namespace parlanote {

// Entry i must hold the enumerator whose underlying value is i, because displayName reads
// all[value] with no search; for example, all[17] must stay English for TargetLanguage::en. Adding
// or moving a row here without the same change in the enum would show the wrong name. The context
// string in every QT_TRANSLATE_NOOP must equal the one displayName passes to translate.
// QT_TRANSLATE_NOOP only marks the text for the translation tools and leaves the plain English
// literal in the table.
const std::array<LanguageEntry, 92> EnumCases<TargetLanguage>::all = {{
    {TargetLanguage::sq, "sq", QT_TRANSLATE_NOOP("parlanote::Languages", "Albanian")},
    {TargetLanguage::am, "am", QT_TRANSLATE_NOOP("parlanote::Languages", "Amharic")},
    {TargetLanguage::ar, "ar", QT_TRANSLATE_NOOP("parlanote::Languages", "Arabic")},
    {TargetLanguage::hy, "hy", QT_TRANSLATE_NOOP("parlanote::Languages", "Armenian")},
    {TargetLanguage::az, "az", QT_TRANSLATE_NOOP("parlanote::Languages", "Azerbaijani")},
    {TargetLanguage::eu, "eu", QT_TRANSLATE_NOOP("parlanote::Languages", "Basque")},
    {TargetLanguage::be, "be", QT_TRANSLATE_NOOP("parlanote::Languages", "Belarusian")},
    {TargetLanguage::bn, "bn", QT_TRANSLATE_NOOP("parlanote::Languages", "Bengali")},
    {TargetLanguage::bs, "bs", QT_TRANSLATE_NOOP("parlanote::Languages", "Bosnian")},
    {TargetLanguage::bg, "bg", QT_TRANSLATE_NOOP("parlanote::Languages", "Bulgarian")},
    {TargetLanguage::my, "my", QT_TRANSLATE_NOOP("parlanote::Languages", "Burmese")},
    {TargetLanguage::ca, "ca", QT_TRANSLATE_NOOP("parlanote::Languages", "Catalan")},
    {TargetLanguage::zh, "zh", QT_TRANSLATE_NOOP("parlanote::Languages", "Chinese")},
    {TargetLanguage::hr, "hr", QT_TRANSLATE_NOOP("parlanote::Languages", "Croatian")},
    {TargetLanguage::cs, "cs", QT_TRANSLATE_NOOP("parlanote::Languages", "Czech")},
    {TargetLanguage::da, "da", QT_TRANSLATE_NOOP("parlanote::Languages", "Danish")},
    {TargetLanguage::nl, "nl", QT_TRANSLATE_NOOP("parlanote::Languages", "Dutch")},
    {TargetLanguage::en, "en", QT_TRANSLATE_NOOP("parlanote::Languages", "English")},
    {TargetLanguage::et, "et", QT_TRANSLATE_NOOP("parlanote::Languages", "Estonian")},
    {TargetLanguage::fi, "fi", QT_TRANSLATE_NOOP("parlanote::Languages", "Finnish")},
    {TargetLanguage::fr, "fr", QT_TRANSLATE_NOOP("parlanote::Languages", "French")},
    {TargetLanguage::gl, "gl", QT_TRANSLATE_NOOP("parlanote::Languages", "Galician")},
    {TargetLanguage::ka, "ka", QT_TRANSLATE_NOOP("parlanote::Languages", "Georgian")},
    {TargetLanguage::de, "de", QT_TRANSLATE_NOOP("parlanote::Languages", "German")},
    {TargetLanguage::el, "el", QT_TRANSLATE_NOOP("parlanote::Languages", "Greek")},
    {TargetLanguage::gu, "gu", QT_TRANSLATE_NOOP("parlanote::Languages", "Gujarati")},
    {TargetLanguage::ht, "ht", QT_TRANSLATE_NOOP("parlanote::Languages", "Haitian Creole")},
    {TargetLanguage::ha, "ha", QT_TRANSLATE_NOOP("parlanote::Languages", "Hausa")},
    {TargetLanguage::he, "he", QT_TRANSLATE_NOOP("parlanote::Languages", "Hebrew")},
    {TargetLanguage::hi, "hi", QT_TRANSLATE_NOOP("parlanote::Languages", "Hindi")},
    {TargetLanguage::hu, "hu", QT_TRANSLATE_NOOP("parlanote::Languages", "Hungarian")},
    {TargetLanguage::is, "is", QT_TRANSLATE_NOOP("parlanote::Languages", "Icelandic")},
    {TargetLanguage::id, "id", QT_TRANSLATE_NOOP("parlanote::Languages", "Indonesian")},
    {TargetLanguage::it, "it", QT_TRANSLATE_NOOP("parlanote::Languages", "Italian")},
    {TargetLanguage::ja, "ja", QT_TRANSLATE_NOOP("parlanote::Languages", "Japanese")},
    {TargetLanguage::jw, "jw", QT_TRANSLATE_NOOP("parlanote::Languages", "Javanese")},
    {TargetLanguage::kn, "kn", QT_TRANSLATE_NOOP("parlanote::Languages", "Kannada")},
    {TargetLanguage::kk, "kk", QT_TRANSLATE_NOOP("parlanote::Languages", "Kazakh")},
    {TargetLanguage::km, "km", QT_TRANSLATE_NOOP("parlanote::Languages", "Khmer")},
    {TargetLanguage::ko, "ko", QT_TRANSLATE_NOOP("parlanote::Languages", "Korean")},
    {TargetLanguage::lo, "lo", QT_TRANSLATE_NOOP("parlanote::Languages", "Lao")},
    {TargetLanguage::la, "la", QT_TRANSLATE_NOOP("parlanote::Languages", "Latin")},
    {TargetLanguage::lv, "lv", QT_TRANSLATE_NOOP("parlanote::Languages", "Latvian")},
    {TargetLanguage::ln, "ln", QT_TRANSLATE_NOOP("parlanote::Languages", "Lingala")},
    {TargetLanguage::lt, "lt", QT_TRANSLATE_NOOP("parlanote::Languages", "Lithuanian")},
    {TargetLanguage::lb, "lb", QT_TRANSLATE_NOOP("parlanote::Languages", "Luxembourgish")},
    {TargetLanguage::mk, "mk", QT_TRANSLATE_NOOP("parlanote::Languages", "Macedonian")},
    {TargetLanguage::mg, "mg", QT_TRANSLATE_NOOP("parlanote::Languages", "Malagasy")},
    {TargetLanguage::ms, "ms", QT_TRANSLATE_NOOP("parlanote::Languages", "Malay")},
    {TargetLanguage::ml, "ml", QT_TRANSLATE_NOOP("parlanote::Languages", "Malayalam")},
    {TargetLanguage::mt, "mt", QT_TRANSLATE_NOOP("parlanote::Languages", "Maltese")},
    {TargetLanguage::mi, "mi", QT_TRANSLATE_NOOP("parlanote::Languages", "Maori")},
    {TargetLanguage::mr, "mr", QT_TRANSLATE_NOOP("parlanote::Languages", "Marathi")},
    {TargetLanguage::mn, "mn", QT_TRANSLATE_NOOP("parlanote::Languages", "Mongolian")},
    {TargetLanguage::ne, "ne", QT_TRANSLATE_NOOP("parlanote::Languages", "Nepali")},
    {TargetLanguage::no, "no", QT_TRANSLATE_NOOP("parlanote::Languages", "Norwegian")},
    {TargetLanguage::nn, "nn", QT_TRANSLATE_NOOP("parlanote::Languages", "Norwegian Nynorsk")},
    {TargetLanguage::oc, "oc", QT_TRANSLATE_NOOP("parlanote::Languages", "Occitan")},
    {TargetLanguage::ps, "ps", QT_TRANSLATE_NOOP("parlanote::Languages", "Pashto")},
    {TargetLanguage::fa, "fa", QT_TRANSLATE_NOOP("parlanote::Languages", "Persian")},
    {TargetLanguage::pl, "pl", QT_TRANSLATE_NOOP("parlanote::Languages", "Polish")},
    {TargetLanguage::pt, "pt", QT_TRANSLATE_NOOP("parlanote::Languages", "Portuguese")},
    {TargetLanguage::pa, "pa", QT_TRANSLATE_NOOP("parlanote::Languages", "Punjabi")},
    {TargetLanguage::ro, "ro", QT_TRANSLATE_NOOP("parlanote::Languages", "Romanian")},
    {TargetLanguage::ru, "ru", QT_TRANSLATE_NOOP("parlanote::Languages", "Russian")},
    {TargetLanguage::sa, "sa", QT_TRANSLATE_NOOP("parlanote::Languages", "Sanskrit")},
    {TargetLanguage::sd, "sd", QT_TRANSLATE_NOOP("parlanote::Languages", "Sindhi")},
    {TargetLanguage::sr, "sr", QT_TRANSLATE_NOOP("parlanote::Languages", "Serbian")},
    {TargetLanguage::si, "si", QT_TRANSLATE_NOOP("parlanote::Languages", "Sinhala")},
    {TargetLanguage::sk, "sk", QT_TRANSLATE_NOOP("parlanote::Languages", "Slovak")},
    {TargetLanguage::sl, "sl", QT_TRANSLATE_NOOP("parlanote::Languages", "Slovenian")},
    {TargetLanguage::so, "so", QT_TRANSLATE_NOOP("parlanote::Languages", "Somali")},
    {TargetLanguage::es, "es", QT_TRANSLATE_NOOP("parlanote::Languages", "Spanish")},
    {TargetLanguage::su, "su", QT_TRANSLATE_NOOP("parlanote::Languages", "Sundanese")},
    {TargetLanguage::sw, "sw", QT_TRANSLATE_NOOP("parlanote::Languages", "Swahili")},
    {TargetLanguage::sv, "sv", QT_TRANSLATE_NOOP("parlanote::Languages", "Swedish")},
    {TargetLanguage::tl, "tl", QT_TRANSLATE_NOOP("parlanote::Languages", "Tagalog")},
    {TargetLanguage::tg, "tg", QT_TRANSLATE_NOOP("parlanote::Languages", "Tajik")},
    {TargetLanguage::ta, "ta", QT_TRANSLATE_NOOP("parlanote::Languages", "Tamil")},
    {TargetLanguage::tt, "tt", QT_TRANSLATE_NOOP("parlanote::Languages", "Tatar")},
    {TargetLanguage::te, "te", QT_TRANSLATE_NOOP("parlanote::Languages", "Telugu")},
    {TargetLanguage::th, "th", QT_TRANSLATE_NOOP("parlanote::Languages", "Thai")},
    {TargetLanguage::bo, "bo", QT_TRANSLATE_NOOP("parlanote::Languages", "Tibetan")},
    {TargetLanguage::tr, "tr", QT_TRANSLATE_NOOP("parlanote::Languages", "Turkish")},
    {TargetLanguage::tk, "tk", QT_TRANSLATE_NOOP("parlanote::Languages", "Turkmen")},
    {TargetLanguage::uk, "uk", QT_TRANSLATE_NOOP("parlanote::Languages", "Ukrainian")},
    {TargetLanguage::ur, "ur", QT_TRANSLATE_NOOP("parlanote::Languages", "Urdu")},
    {TargetLanguage::uz, "uz", QT_TRANSLATE_NOOP("parlanote::Languages", "Uzbek")},
    {TargetLanguage::vi, "vi", QT_TRANSLATE_NOOP("parlanote::Languages", "Vietnamese")},
    {TargetLanguage::cy, "cy", QT_TRANSLATE_NOOP("parlanote::Languages", "Welsh")},
    {TargetLanguage::yi, "yi", QT_TRANSLATE_NOOP("parlanote::Languages", "Yiddish")},
    {TargetLanguage::yo, "yo", QT_TRANSLATE_NOOP("parlanote::Languages", "Yoruba")},
}};

// A miss yields std::nullopt rather than a default, so callers decide how to treat an unknown
// code. For example, "de" gives TargetLanguage::de, while "jv" gives nothing because the table
// keeps "jw" for Javanese.
template <>
std::optional<TargetLanguage> fromRawValue<TargetLanguage>(QStringView raw) {
    // Built on the first call and kept for the program's life. C++ guarantees that a
    // function-local static is initialised only once, even if two threads enter the first call
    // together.
    static const QHash<QString, TargetLanguage> byCode = [] {
        QHash<QString, TargetLanguage> map;
        // Keys are converted from the table's Latin-1 literals. QHash::insert replaces an existing
        // key, so if two rows ever shared a code, the later row would win.
        for (const LanguageEntry& entry : EnumCases<TargetLanguage>::all)
            map.insert(QString::fromLatin1(entry.raw), entry.value);
        return map;
    }();
    // The view is turned into a QString here because the map is keyed by QString.
    const auto it = byCode.constFind(raw.toString());
    // The enum is returned by value out of the map entry, so the result does not refer to the
    // hash.
    return it == byCode.cend() ? std::nullopt : std::optional(*it);
}

// In the interface's language (the catalogue names them in the table's order).
QString displayName(TargetLanguage language) {
    // Precondition: language is one of the declared enumerators, with an underlying value from 0
    // to 91. translate returns the English literal itself when the loaded catalogue has no entry
    // for it, so an untranslated language still shows its English name.
    return QCoreApplication::translate("parlanote::Languages",
                                       EnumCases<TargetLanguage>::all[static_cast<std::size_t>(language)].displayName);
}

} // namespace parlanote

namespace parlanote {

// Builds a fresh list of 92 values on every call, so callers may change the result freely. The
// order is the table's, which equals the enum's declaration order.
QList<TargetLanguage> allLanguages() {
    QList<TargetLanguage> languages;
    // Appends each row's value field instead of casting the index; the two agree as long as the
    // table matches the enum.
    for (const LanguageEntry& entry : EnumCases<TargetLanguage>::all)
        languages << entry.value;
    return languages;
}

} // namespace parlanote
