/*
 * A plain page with a title, a note and one button that runs a callback. The button is a checkable
 * segment that stays checked, so it looks like a selected tab. Two factories fill in the texts:
 * one for sign-in and one for the onboarding steps.
 */
#include "ui/panel/pages/InterimPages.h"

#include "ui/panel/PanelStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace parlanote {

NoticePage::NoticePage(const QString& title, const QString& note, const QString& action, std::function<void()> onAction,
                       QWidget* parent)
    : QWidget(parent) {
    PanelStyle::apply(this);
    setFixedWidth(360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 22, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(PanelStyle::title(title, this));
    layout->addWidget(PanelStyle::caption(note, this));
    // Marked as a checkable, checked segment with the role property set to tab, so it is drawn as
    // the selected tab.
    QPushButton* button = PanelStyle::button(action, "segment", this);
    button->setProperty("role", QStringLiteral("tab"));
    button->setCheckable(true);
    button->setChecked(true);
    connect(button, &QPushButton::clicked, this, [button, onAction = std::move(onAction)] {
        // A click on a checkable button unchecks it. Checking it again keeps it drawn as selected
        // before the action runs.
        button->setChecked(true);
        onAction();
    });
    layout->addWidget(button);
}

NoticePage* NoticePage::signIn(std::function<void()> openSignInPage) {
    return new NoticePage(QStringLiteral("Sign in to Parlanote"),
                          QStringLiteral("Sign in with your e-mail address in your browser; Parlanote picks up the "
                                         "session when the page hands it back."),
                          QStringLiteral("Continue in your browser \u2192"), std::move(openSignInPage));
}

NoticePage* NoticePage::onboarding(OnboardingStep step, std::function<void()> checkAgain) {
    // Only the microphone step gets the microphone text; every other step gets the notice about
    // typing.
    if (step == OnboardingStep::microphone)
        return new NoticePage(QStringLiteral("Parlanote needs a microphone"),
                              QStringLiteral("The sound server does not answer or offers no input. Connect a "
                                             "microphone or start the sound server, then check again."),
                              QStringLiteral("Check again"), std::move(checkAgain));
    return new NoticePage(QStringLiteral("Parlanote can't type here"),
                          QStringLiteral("This display cannot receive synthesised key presses (the XTest "
                                         "extension is missing), so dictated text can only go to the clipboard."),
                          QStringLiteral("Check again"), std::move(checkAgain));
}

} // namespace parlanote
