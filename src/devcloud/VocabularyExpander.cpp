/*
 * Derives a vocabulary entry's variants. It always offers the entry stripped of combining marks. A
 * phrase with spaces is also offered run together. A single word instead brings up to
 * maxSoundAlikes dictionary neighbours. Empty results, duplicates and the entry itself are never
 * added.
 */
#include "devcloud/VocabularyExpander.h"

#include "devcloud/PronouncingDictionary.h"

namespace parlanote::devcloud {

namespace {

constexpr int maxSoundAlikes = 8;

QString withoutDiacritics(const QString& text) {
    QString result;
    // NFD splits accented letters into a base letter plus non-spacing marks, so dropping the marks
    // turns "café" into "cafe".
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            result.append(c);
    }
    return result;
}

} // namespace

QStringList expandVariants(const QString& canonical, const PronouncingDictionary& dictionary) {
    QStringList variants;
    const auto add = [&](const QString& variant) {
        if (!variant.isEmpty() && variant != canonical && !variants.contains(variant))
            variants.append(variant);
    };
    add(withoutDiacritics(canonical));
    if (canonical.contains(u' '))
        add(QString(canonical).remove(u' '));
    else
        for (const QString& word : dictionary.neighbours(canonical, maxSoundAlikes))
            add(word);
    return variants;
}

} // namespace parlanote::devcloud
