/*
 * Builds the sign-in page as one fixed-width column: the app mark, headline and subtitle, two
 * disabled single-sign-on buttons under a shared tooltip, an OR rule, the email field and the
 * continue button. Only the continue button acts. It hands the typed address to SignInURLBuilder,
 * together with the bundle, workspace and attempts the view holds.
 */
#include "ui/onboarding/SignInView.h"

#include "core/auth/SignInURLBuilder.h"
#include "core/system/Workspace.h"
#include "ui/design/Tokens.h"
#include "ui/onboarding/OnboardingComponents.h"
#include "ui/onboarding/Symbols.h"
#include "ui/panel/PanelStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace parlanote {

namespace {

QFont sized(QFont font, double pixels, double letterSpacing = 0) {
    // The size is rounded to whole pixels, so 13.0 becomes 13 and 12.6 becomes 13.
    font.setPixelSize(int(std::lround(pixels)));
    // Spacing is changed only for positive values, so the default of 0 keeps the font's own
    // spacing.
    if (letterSpacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

// The round mark with the waveform.
class AppMark : public QWidget {
public:
    explicit AppMark(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(56, 56);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(0, 0, 56, 56);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Tokens::Gradient::doneMark(circle));
        painter.drawEllipse(circle);
        // The symbol is inset 17 pixels on each side, which gives a 22-pixel square in the middle
        // of the circle.
        paintSymbol(painter, Symbol::waveform, circle.adjusted(17, 17, -17, -17), Qt::white);
    }
};

// A full-width button with its pictogram, for a sign-in that is not there yet.
class SingleSignOnButton : public QPushButton {
public:
    SingleSignOnButton(Symbol symbol, const QString& text, QWidget* parent)
        : QPushButton(text, parent)
        , m_symbol(symbol) {
        // Always disabled, so these buttons only show what is to come.
        setEnabled(false);
        setFont(sized(font(), 13));
        // 13-pixel text plus 11 pixels of padding above and below, plus 4, gives a minimum height
        // of 39.
        setMinimumHeight(13 + 2 * 11 + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Tokens::Surfaces c = PanelStyle::surfaces();
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(c.line2, 1));
        painter.setBrush(c.card);
        painter.drawRoundedRect(box, 9, 9);
        // The border and fill are drawn at full strength; the icon and text that follow are dimmed
        // to 55%.
        painter.setOpacity(0.55);
        const int textWidth = fontMetrics().horizontalAdvance(text());
        // The icon (16 px) and an 8-pixel gap take 24 pixels, and the icon-plus-text group is
        // centred. For example, on a 312-pixel button with text 140 wide, left = 156 − 82 = 74.
        const double left = box.center().x() - (textWidth + 24) / 2.0;
        paintSymbol(painter, m_symbol, QRectF(left, box.center().y() - 8, 16, 16), c.tx0);
        painter.setPen(c.tx0);
        // The text starts just after the icon and gap and gets 2 spare pixels so it is not
        // clipped.
        painter.drawText(QRectF(left + 24, box.top(), textWidth + 2, box.height()), Qt::AlignVCenter, text());
    }

private:
    Symbol m_symbol;
};

} // namespace

SignInView::SignInView(const BundleInfo& bundle, Workspace& workspace, SignInAttempts& attempts, QWidget* parent)
    : QWidget(parent)
    , m_bundle(bundle)
    , m_workspace(workspace)
    , m_attempts(attempts)
    , m_email(new QLineEdit(this))
    , m_continue(new OBCTAButton(tr("Continue with email \u2192"), this)) {
    PanelStyle::apply(this);
    setFixedWidth(360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(14);
    column->addWidget(buildMark());
    auto* headline = new QLabel(tr("Stop typing what\nyou've already said."), this);
    headline->setFont(sized(Tokens::Typography::display(), 22));
    headline->setAlignment(Qt::AlignHCenter);
    column->addWidget(headline);
    auto* subtitle = PanelStyle::caption(tr("Sign in to start dictating in any app on your computer."), this);
    subtitle->setFont(sized(subtitle->font(), 13));
    subtitle->setAlignment(Qt::AlignHCenter);
    subtitle->setWordWrap(true);
    column->addWidget(subtitle);
    column->addWidget(buildSingleSignOn());
    column->addWidget(buildSeparator());

    auto* caption = PanelStyle::caption(tr("EMAIL"), this);
    caption->setFont(sized(caption->font(), 11, 0.9));
    column->addWidget(caption);
    m_email->setPlaceholderText(QStringLiteral("you@example.com"));
    m_email->setFont(sized(m_email->font(), 13));
    m_email->setAccessibleName(tr("Email"));
    m_email->setStyleSheet(QStringLiteral("QLineEdit { padding: 11px 14px; border-radius: 9px; }"));
    column->addWidget(m_email); // Return in the field does nothing: only the button sends the address
    connect(m_continue, &QPushButton::clicked, this, [this] { continueWithEmail(); });
    column->addWidget(m_continue);
    auto* smallPrint = PanelStyle::caption(tr("By continuing you agree to our Terms and Privacy Policy."), this);
    smallPrint->setFont(sized(smallPrint->font(), 11));
    smallPrint->setAlignment(Qt::AlignHCenter);
    smallPrint->setWordWrap(true);
    column->addWidget(smallPrint);
    // Focusing the view puts the cursor in the email field.
    setFocusProxy(m_email);
}

QWidget* SignInView::buildMark() {
    auto* mark = new QWidget(this);
    auto* column = new QVBoxLayout(mark);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new AppMark(mark), 0, Qt::AlignHCenter);
    auto* name = new QLabel(tr("Parlanote"), mark);
    name->setFont(sized(name->font(), 13));
    column->addWidget(name, 0, Qt::AlignHCenter);
    return mark;
}

// Disabled buttons show no tooltip themselves, so the pair's container carries it.
QWidget* SignInView::buildSingleSignOn() {
    auto* pair = new QWidget(this);
    auto* column = new QVBoxLayout(pair);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const auto& [symbol, text] : {std::pair{Symbol::googleMark, tr("Continue with Google")},
                                       std::pair{Symbol::appleMark, tr("Continue with Apple")}}) {
        auto* button = new SingleSignOnButton(symbol, text, pair);
        button->setToolTip(comingSoon());
        m_singleSignOn << button;
        column->addWidget(button);
    }
    pair->setToolTip(comingSoon());
    return pair;
}

QWidget* SignInView::buildSeparator() {
    auto* separator = new QWidget(this);
    auto* row = new QHBoxLayout(separator);
    row->setContentsMargins(0, 0, 0, 0);
    // Each call makes a new 1-pixel rule coloured like the panel's lines; it is called twice, once
    // for each side of OR.
    const auto line = [separator] {
        auto* rule = new QFrame(separator);
        rule->setFixedHeight(1);
        const QColor color = PanelStyle::surfaces().line2;
        // The colour is written as #AARRGGBB, so any alpha in the line colour carries into the
        // style sheet.
        rule->setStyleSheet(QStringLiteral("background: %1;").arg(color.name(QColor::HexArgb)));
        return rule;
    };
    // Both rules stretch equally, so OR stays centred.
    row->addWidget(line(), 1);
    auto* word = PanelStyle::caption(tr("OR"), separator);
    word->setFont(sized(word->font(), 11, 1.2));
    row->addWidget(word);
    row->addWidget(line(), 1);
    return separator;
}

// The page with the address when there is one; the plain page otherwise; nothing without a page.
void SignInView::continueWithEmail() {
    // The field's text is passed as typed, with no trimming here.
    SignInURLBuilder::open(m_bundle, m_workspace, m_attempts, m_email->text());
}

} // namespace parlanote
