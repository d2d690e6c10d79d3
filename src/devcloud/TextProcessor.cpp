/*
 * Rewrites recognised text: applyVocabulary puts a user's spellings in place of spoken variants,
 * clean strips fillers and then applies tone, sentence case and name capitals in that order, and
 * translate sends text through an external apertium process. All word matching goes through
 * wholeWord patterns applied case-insensitively by replaceWords, and no state is kept between
 * calls beyond the constant tables.
 */
#include "devcloud/TextProcessor.h"

#include <QHash>
#include <QProcess>
#include <QRegularExpression>

namespace parlanote::devcloud {

namespace {

// Matches the phrase literally, and only where no letter, digit, underscore or apostrophe touches
// either side, so "i" is not found inside "i'm".
QString wholeWord(const QString& phrase) {
    return QStringLiteral("(?<![\\w'])") + QRegularExpression::escape(phrase) + QStringLiteral("(?![\\w'])");
}

// Fillers that carry nothing, spoken alone or with a trailing comma.
const QStringList fillers{"um", "umm", "uh", "uhh", "er", "erm", "ah", "hmm", "you know", "i mean"};

const QList<std::pair<QString, QString>> contractions{
    {"can't", "cannot"},     {"won't", "will not"}, {"don't", "do not"},     {"doesn't", "does not"},
    {"didn't", "did not"},   {"isn't", "is not"},   {"aren't", "are not"},   {"wasn't", "was not"},
    {"i'm", "I am"},         {"it's", "it is"},     {"that's", "that is"},   {"we're", "we are"},
    {"they're", "they are"}, {"you're", "you are"}, {"i'll", "I will"},      {"we'll", "we will"},
    {"i've", "I have"},      {"let's", "let us"},   {"there's", "there is"}, {"what's", "what is"},
};

// Because matching ignores case, the replacement also sets the case: "Can't" becomes "cannot", and
// capitaliseNames uses this to turn "monday" into "Monday".
QString replaceWords(QString text, const QString& from, const QString& to) {
    return text.replace(QRegularExpression(wholeWord(from), QRegularExpression::CaseInsensitiveOption), to);
}

// Formal expands each contraction, then gonna and wanna; casual contracts the expanded forms back.
// Any other tone, "neutral" included, returns the text unchanged. A lowercase "i'll" left by
// casual gets its capital later in sentenceCase.
QString applyTone(QString text, const QString& tone) {
    if (tone == u"formal") {
        for (const auto& [contracted, full] : contractions)
            text = replaceWords(text, contracted, full);
        text = replaceWords(text, QStringLiteral("gonna"), QStringLiteral("going to"));
        text = replaceWords(text, QStringLiteral("wanna"), QStringLiteral("want to"));
    } else if (tone == u"casual") {
        for (const auto& [contracted, full] : contractions)
            text = replaceWords(text, full, contracted == u"i'm" ? QStringLiteral("I'm") : contracted);
    }
    return text;
}

// Days and months are names; "may" and "march" are more often the verbs, so they stay as heard.
const QStringList names{"Monday", "Tuesday",   "Wednesday", "Thursday", "Friday",  "Saturday",
                        "Sunday", "January",   "February",  "April",    "June",    "July",
                        "August", "September", "October",   "November", "December"};

QString capitaliseNames(QString text) {
    for (const QString& name : names)
        text = replaceWords(text, name, name);
    return text;
}

QString sentenceCase(const QString& text) {
    QString result = text;
    bool startOfSentence = true;
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (result[i].isLetter() && startOfSentence) {
            result[i] = result[i].toUpper();
            startOfSentence = false;
        } else if (result[i] == u'.' || result[i] == u'!' || result[i] == u'?') {
            startOfSentence = true;
        }
    }
    result.replace(QRegularExpression(QStringLiteral("\\bi\\b")), QStringLiteral("I"));
    if (!result.isEmpty() && !QStringLiteral(".!?").contains(result.back()))
        result += u'.';
    return result;
}

// Maps two-letter codes to the three-letter names of apertium pairs: source "en" and target "es"
// give "eng-spa".
const QHash<QString, QString> apertiumCodes{{"en", "eng"}, {"es", "spa"}, {"ca", "cat"}, {"gl", "glg"},
                                            {"eo", "epo"}, {"eu", "eus"}, {"is", "isl"}, {"mk", "mkd"}};

} // namespace

QString TextProcessor::applyVocabulary(const QString& text, const QMap<QString, QStringList>& vocabulary) {
    QString result = text;
    // The key is also matched as a spelling of itself, so an occurrence in another case takes the
    // key's exact spelling.
    for (auto it = vocabulary.begin(); it != vocabulary.end(); ++it) {
        QStringList spellings = it.value();
        spellings.append(it.key());
        // Longer spellings first, so that "mary ann" wins over "mary".
        std::sort(spellings.begin(), spellings.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        for (const QString& spelling : spellings) {
            // An empty pattern would match at empty positions and insert the key between words.
            if (!spelling.trimmed().isEmpty())
                result = replaceWords(result, spelling, it.key());
        }
    }
    return result;
}

QString TextProcessor::clean(const QString& text, const QString& tone) {
    QString result = text;
    for (const QString& filler : fillers)
        result.replace(
            QRegularExpression(wholeWord(filler) + QStringLiteral(",?"), QRegularExpression::CaseInsensitiveOption),
            QString());
    result.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    result.replace(QRegularExpression(QStringLiteral(" ([,.!?])")), QStringLiteral("\\1"));
    result = result.trimmed();
    // Text made only of fillers stays empty instead of becoming ".".
    if (result.isEmpty())
        return result;
    // Tone runs first so that expanded or contracted words get sentence capitals; names are
    // capitalised last.
    return capitaliseNames(sentenceCase(applyTone(result, tone)));
}

std::variant<QString, TranslationUnavailable>
TextProcessor::translate(const QString& text, const std::optional<QString>& source, const QString& target) {
    // A missing source means English. A code absent from the table maps to an empty string and
    // gives 501, as does translating a language into itself.
    const QString from = apertiumCodes.value(source.value_or(QStringLiteral("en")));
    const QString to = apertiumCodes.value(target);
    if (from.isEmpty() || to.isEmpty() || from == to)
        return TranslationUnavailable{QStringLiteral("translation_pair_unavailable"), 501};
    QProcess apertium;
    apertium.start(QStringLiteral("apertium"), {QStringLiteral("-u"), from + u'-' + to});
    if (!apertium.waitForStarted(5000))
        return TranslationUnavailable{QStringLiteral("translator_unavailable"), 503};
    apertium.write(sentenceCase(text.trimmed()).toUtf8());
    apertium.closeWriteChannel();
    // Waits up to 20 s. A timeout or a non-zero exit kills the process, gives it 1 s to end, and
    // reports 500.
    if (!apertium.waitForFinished(20000) || apertium.exitCode() != 0) {
        apertium.kill();
        apertium.waitForFinished(1000);
        return TranslationUnavailable{QStringLiteral("translation_failed"), 500};
    }
    return QString::fromUtf8(apertium.readAllStandardOutput()).simplified();
}

} // namespace parlanote::devcloud
