// The interface in each shipped language, in every state the screenshots show (panel pages, settings tabs, sign-in,
// onboarding, HUD, notices): no text of the English interface is left, and nothing is cut off.
#include "InterfaceTour.h"
#include "ui/design/FontRegistrar.h"
#include "ui/design/InterfaceLanguage.h"
#include "ui/panel/components/FieldPill.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QXmlStreamReader>

using namespace parlanote;
using namespace parlanote::test;

namespace {

// The catalogue's English texts that German says otherwise, as patterns (an argument matches anything).
QList<QRegularExpression> englishTexts(const QString& catalogue) {
    // An unreadable catalogue yields no patterns, which the test's size check then reports as a
    // failure.
    QFile file(catalogue);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QRegularExpression> texts;
    QXmlStreamReader xml(&file);
    // Each translation is paired with the most recent source text read before it.
    QString source;
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            // IncludeChildElements keeps the text of translations that consist of child elements
            // instead of failing on them.
            const QString translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // Texts translated identically are skipped (whitespace ignored), since finding them on
            // screen would not show that English was left.
            if (translation.simplified() == source.simplified())
                continue;
            QStringList pieces;
            // The source is split at %1…%9 and %n, and each literal piece is escaped; for example,
            // "Signed in as %1" becomes the anchored pattern "Signed in as .+", which matches only
            // a whole line.
            for (const QString& piece : source.split(QRegularExpression(QStringLiteral(R"(%(\d|n))"))))
                pieces << QRegularExpression::escape(piece);
            texts << QRegularExpression(QRegularExpression::anchoredPattern(pieces.join(QStringLiteral(".+"))));
        }
    }
    return texts;
}

// Rich-text labels are read through a QTextDocument, so their tags and entities are not taken for
// displayed text.
QString plain(const QLabel* label) {
    if (label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()))
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// Whether the label shows all of its text in the room it has.
bool fits(const QLabel* label) {
    // contentsRect leaves out the label's margins, so the room is what the text can actually use.
    const QRect room = label->contentsRect();
    if (label->wordWrap())
        return label->heightForWidth(label->width()) <= label->height() + 1;
    const QFontMetrics metrics(label->font());
    // An unwrapped label fits when every line it shows is at most 1 px wider than its room.
    for (const QString& line : plain(label).split(u'\n'))
        if (metrics.horizontalAdvance(line) > room.width() + 1)
            return false;
    return true;
}

// Gathers the problems of every stop of a tour into a single list.
class Inspector {
public:
    explicit Inspector(QList<QRegularExpression> english)
        : m_english(std::move(english)) {}

    // Every visible window of the stop, each visible widget in it, once they stopped moving (sections
    // grow and fade in).
    void inspect(const TourStop& stop) {
        // Waits until the geometries of all widgets are unchanged on two 20 ms polls in a row,
        // giving up after 3 s and inspecting anyway.
        QList<QRect> before = geometries();
        QDeadlineTimer limit(3000);
        for (int still = 0; still < 2 && !limit.hasExpired();) {
            QTest::qWait(20);
            const QList<QRect> now = geometries();
            still = now == before ? still + 1 : 0;
            before = now;
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            QList<QWidget*> widgets = window->findChildren<QWidget*>();
            // The window itself is included, so its own tooltip and accessible name are checked as
            // well.
            widgets.prepend(window);
            // isVisibleTo skips hidden children of a shown window, and the width check skips
            // widgets collapsed to nothing.
            for (QWidget* widget : std::as_const(widgets))
                if (widget->isVisibleTo(window) && widget->width() > 0)
                    inspect(stop.name, widget);
        }
    }
    const QStringList& problems() const { return m_problems; }

private:
    // Collects only the children's geometries, in findChildren order, so two snapshots are equal
    // only if nothing moved or appeared.
    static QList<QRect> geometries() {
        QList<QRect> all;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                for (QWidget* widget : window->findChildren<QWidget*>())
                    all << widget->geometry();
        return all;
    }

    void inspect(const QString& stop, QWidget* widget) {
        // The tooltip and accessible name are checked on every widget, whatever its kind.
        QStringList texts{widget->toolTip(), widget->accessibleName()};
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            texts << plain(label);
            if (!fits(label))
                report(stop, QStringLiteral("cut off"), plain(label));
        } else if (auto* pill = qobject_cast<FieldPill*>(widget)) {
            texts << pill->label() << pill->value();
            // Only the pill's value is checked for truncation, and only through its own valueFits.
            if (!pill->valueFits())
                report(stop, QStringLiteral("cut off"), pill->value());
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            texts << button->text();
            // A button counts as cut off when its size hint is more than 1 px wider than the
            // button; buttons without text are never reported.
            if (!button->text().isEmpty() && button->sizeHint().width() > button->width() + 1)
                report(stop, QStringLiteral("cut off"), button->text());
        } else if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            texts << field->placeholderText();
        }
        // Texts are checked line by line because the patterns must match a whole line.
        for (const QString& text : std::as_const(texts))
            for (const QString& line : text.split(u'\n'))
                if (isEnglish(line))
                    report(stop, QStringLiteral("English"), line);
    }

    bool isEnglish(const QString& text) const {
        // Blank text is never English, and with no patterns (the English run) nothing is, so that
        // run checks only truncation.
        if (text.trimmed().isEmpty())
            return false;
        for (const QRegularExpression& english : m_english)
            if (english.match(text).hasMatch())
                return true;
        return false;
    }

    // Once per text, with the first state that shows it.
    void report(const QString& stop, const QString& what, const QString& text) {
        // The stop is left out of the key, so a text is reported once however many states show it;
        // newlines become spaces to keep one problem per line.
        const QString problem = QStringLiteral("%1: \u201c%2\u201d").arg(what, QString(text).replace(u'\n', u' '));
        if (m_reported.contains(problem))
            return;
        m_reported << problem;
        m_problems << problem + QStringLiteral(" (") + stop + u')';
    }

    QList<QRegularExpression> m_english;
    QStringList m_reported;
    QStringList m_problems;
};

} // namespace

class TranslatedInterfaceTest : public QObject {
    Q_OBJECT

private slots:
    // The bundled fonts are registered first, so measurements use the fonts the interface ships
    // with.
    void initTestCase() { FontRegistrar::registerBundledFonts(); }
    // English is restored once every language row has run.
    void cleanupTestCase() { InterfaceLanguage::install(QStringLiteral("en")); }

    // English is the measure: what fits there must fit in the other languages too.
    void everyStateSpeaksTheLanguageInFull_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("German") << "de";
        QTest::newRow("Spanish") << "es";
        QTest::newRow("French") << "fr";
    }
    void everyStateSpeaksTheLanguageInFull() {
        QFETCH(QString, language);
        QVERIFY(InterfaceLanguage::install(language));
        QList<QRegularExpression> english;
        if (language != "en") {
            english = englishTexts(PARLANOTE_SOURCE_DIR "/translations/parlanote_" + language + ".ts");
            // More than 300 differing texts guards against a missing or nearly empty catalogue
            // passing without checking anything.
            QVERIFY(english.size() > 300);
        }
        Inspector inspector(english);
        const auto visit = [&](const TourStop& stop) { inspector.inspect(stop); };
        // Only the dark panel is toured, and without settle time, since inspect waits for movement
        // to stop on its own.
        tourPanel(false, visit, 0);
        tourOverlays(visit, 0);
        // The failure message lists every problem found, one per line.
        QVERIFY2(inspector.problems().isEmpty(), qPrintable(inspector.problems().join(u'\n')));
    }
};

QTEST_MAIN(TranslatedInterfaceTest)
#include "tst_translatedinterface.moc"
