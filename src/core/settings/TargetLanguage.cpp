#include "core/settings/TargetLanguage.h"

#include <QHash>

namespace parlanote {

const std::array<LanguageEntry, 92> EnumCases<TargetLanguage>::all = {{
    {TargetLanguage::sq, "sq", "Albanian"},
    {TargetLanguage::am, "am", "Amharic"},
    {TargetLanguage::ar, "ar", "Arabic"},
    {TargetLanguage::hy, "hy", "Armenian"},
    {TargetLanguage::az, "az", "Azerbaijani"},
    {TargetLanguage::eu, "eu", "Basque"},
    {TargetLanguage::be, "be", "Belarusian"},
    {TargetLanguage::bn, "bn", "Bengali"},
    {TargetLanguage::bs, "bs", "Bosnian"},
    {TargetLanguage::bg, "bg", "Bulgarian"},
    {TargetLanguage::my, "my", "Burmese"},
    {TargetLanguage::ca, "ca", "Catalan"},
    {TargetLanguage::zh, "zh", "Chinese"},
    {TargetLanguage::hr, "hr", "Croatian"},
    {TargetLanguage::cs, "cs", "Czech"},
    {TargetLanguage::da, "da", "Danish"},
    {TargetLanguage::nl, "nl", "Dutch"},
    {TargetLanguage::en, "en", "English"},
    {TargetLanguage::et, "et", "Estonian"},
    {TargetLanguage::fi, "fi", "Finnish"},
    {TargetLanguage::fr, "fr", "French"},
    {TargetLanguage::gl, "gl", "Galician"},
    {TargetLanguage::ka, "ka", "Georgian"},
    {TargetLanguage::de, "de", "German"},
    {TargetLanguage::el, "el", "Greek"},
    {TargetLanguage::gu, "gu", "Gujarati"},
    {TargetLanguage::ht, "ht", "Haitian Creole"},
    {TargetLanguage::ha, "ha", "Hausa"},
    {TargetLanguage::he, "he", "Hebrew"},
    {TargetLanguage::hi, "hi", "Hindi"},
    {TargetLanguage::hu, "hu", "Hungarian"},
    {TargetLanguage::is, "is", "Icelandic"},
    {TargetLanguage::id, "id", "Indonesian"},
    {TargetLanguage::it, "it", "Italian"},
    {TargetLanguage::ja, "ja", "Japanese"},
    {TargetLanguage::jw, "jw", "Javanese"},
    {TargetLanguage::kn, "kn", "Kannada"},
    {TargetLanguage::kk, "kk", "Kazakh"},
    {TargetLanguage::km, "km", "Khmer"},
    {TargetLanguage::ko, "ko", "Korean"},
    {TargetLanguage::lo, "lo", "Lao"},
    {TargetLanguage::la, "la", "Latin"},
    {TargetLanguage::lv, "lv", "Latvian"},
    {TargetLanguage::ln, "ln", "Lingala"},
    {TargetLanguage::lt, "lt", "Lithuanian"},
    {TargetLanguage::lb, "lb", "Luxembourgish"},
    {TargetLanguage::mk, "mk", "Macedonian"},
    {TargetLanguage::mg, "mg", "Malagasy"},
    {TargetLanguage::ms, "ms", "Malay"},
    {TargetLanguage::ml, "ml", "Malayalam"},
    {TargetLanguage::mt, "mt", "Maltese"},
    {TargetLanguage::mi, "mi", "Maori"},
    {TargetLanguage::mr, "mr", "Marathi"},
    {TargetLanguage::mn, "mn", "Mongolian"},
    {TargetLanguage::ne, "ne", "Nepali"},
    {TargetLanguage::no, "no", "Norwegian"},
    {TargetLanguage::nn, "nn", "Norwegian Nynorsk"},
    {TargetLanguage::oc, "oc", "Occitan"},
    {TargetLanguage::ps, "ps", "Pashto"},
    {TargetLanguage::fa, "fa", "Persian"},
    {TargetLanguage::pl, "pl", "Polish"},
    {TargetLanguage::pt, "pt", "Portuguese"},
    {TargetLanguage::pa, "pa", "Punjabi"},
    {TargetLanguage::ro, "ro", "Romanian"},
    {TargetLanguage::ru, "ru", "Russian"},
    {TargetLanguage::sa, "sa", "Sanskrit"},
    {TargetLanguage::sd, "sd", "Sindhi"},
    {TargetLanguage::sr, "sr", "Serbian"},
    {TargetLanguage::si, "si", "Sinhala"},
    {TargetLanguage::sk, "sk", "Slovak"},
    {TargetLanguage::sl, "sl", "Slovenian"},
    {TargetLanguage::so, "so", "Somali"},
    {TargetLanguage::es, "es", "Spanish"},
    {TargetLanguage::su, "su", "Sundanese"},
    {TargetLanguage::sw, "sw", "Swahili"},
    {TargetLanguage::sv, "sv", "Swedish"},
    {TargetLanguage::tl, "tl", "Tagalog"},
    {TargetLanguage::tg, "tg", "Tajik"},
    {TargetLanguage::ta, "ta", "Tamil"},
    {TargetLanguage::tt, "tt", "Tatar"},
    {TargetLanguage::te, "te", "Telugu"},
    {TargetLanguage::th, "th", "Thai"},
    {TargetLanguage::bo, "bo", "Tibetan"},
    {TargetLanguage::tr, "tr", "Turkish"},
    {TargetLanguage::tk, "tk", "Turkmen"},
    {TargetLanguage::uk, "uk", "Ukrainian"},
    {TargetLanguage::ur, "ur", "Urdu"},
    {TargetLanguage::uz, "uz", "Uzbek"},
    {TargetLanguage::vi, "vi", "Vietnamese"},
    {TargetLanguage::cy, "cy", "Welsh"},
    {TargetLanguage::yi, "yi", "Yiddish"},
    {TargetLanguage::yo, "yo", "Yoruba"},
}};

template <>
std::optional<TargetLanguage> fromRawValue<TargetLanguage>(QStringView raw) {
    static const QHash<QString, TargetLanguage> byCode = [] {
        QHash<QString, TargetLanguage> map;
        for (const LanguageEntry& entry : EnumCases<TargetLanguage>::all)
            map.insert(QString::fromLatin1(entry.raw), entry.value);
        return map;
    }();
    const auto it = byCode.constFind(raw.toString());
    return it == byCode.cend() ? std::nullopt : std::optional(*it);
}

QString displayName(TargetLanguage language) {
    return QString::fromUtf8(EnumCases<TargetLanguage>::all[static_cast<std::size_t>(language)].displayName);
}

} // namespace parlanote

namespace parlanote {

QList<TargetLanguage> allLanguages() {
    QList<TargetLanguage> languages;
    for (const LanguageEntry& entry : EnumCases<TargetLanguage>::all)
        languages << entry.value;
    return languages;
}

} // namespace parlanote
