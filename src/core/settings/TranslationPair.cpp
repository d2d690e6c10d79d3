/*
 * Each operation returns a new pair and leaves this one as it is. When a change would make the
 * source and target equal, it moves the other side or picks it from the saved languages.
 */
#include "core/settings/TranslationPair.h"

namespace parlanote {

namespace {
// The first saved language that is not `other`; `fallback` when there is none.
TargetLanguage firstOtherThan(TargetLanguage other, const QList<TargetLanguage>& saved, TargetLanguage fallback) {
    for (const TargetLanguage language : saved)
        if (language != other)
            return language;
    return fallback;
}
} // namespace

// For example, {auto, fr} with saved [en, fr] first becomes {fr, fr}, and then the target becomes
// en. With saved [fr], the result stays {fr, fr}.
TranslationPair TranslationPair::swapped(const QList<TargetLanguage>& saved) const {
    TranslationPair result{target, source.value_or(target)};
    if (result.source == result.target)
        result.target = firstOtherThan(*result.source, saved, result.target);
    return result;
}

// Choosing the current target as the source swaps the two: {de, en}.withSource(en) gives {en, de}.
// From an automatic source, the new target comes from the saved list instead.
TranslationPair TranslationPair::withSource(TargetLanguage language, const QList<TargetLanguage>& saved) const {
    TranslationPair result = *this;
    if (language == target)
        result.target = source ? *source : firstOtherThan(language, saved, target);
    result.source = language;
    return result;
}

// An automatic source is kept as it is; {de, en}.withTarget(de) gives {en, de}.
TranslationPair TranslationPair::withTarget(TargetLanguage language) const {
    TranslationPair result = *this;
    if (source && *source == language)
        result.source = target;
    result.target = language;
    return result;
}

} // namespace parlanote
