/*
 * Hosts the walk-through, showing one step screen at a time in a zero-margin column; goTo replaces
 * the screen on each move. makeScreen is the navigation table: it wires each screen's callbacks to
 * goTo with the next or previous step, and the last screen's callback to the completion callback.
 */
#include "ui/onboarding/OnboardingView.h"

#include "core/support/Logger.h"
#include "ui/onboarding/OnboardingComponents.h"
#include "ui/panel/PanelStyle.h"

#include <QVBoxLayout>

namespace parlanote {

OnboardingView::OnboardingView(OnboardingContext context, OnboardingStep step, std::function<void()> onComplete,
                               QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_onComplete(std::move(onComplete))
    , m_step(step) {
    PanelStyle::apply(this);
    setFixedWidth(360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    goTo(step);
}

void OnboardingView::goTo(OnboardingStep step) {
    m_step = step;
    Logger(LogCategory::App).info(QStringLiteral("onboarding_step step=%1").arg(rawValue(step)));
    if (m_screen) {
        m_screen->hide(); // a screen that suspended the shortcut gives it back now
        // The old screen is deleted later rather than at once, because goTo is reached from that
        // screen's own button callbacks.
        m_screen->deleteLater();
    }
    m_screen = makeScreen(step);
    layout()->addWidget(m_screen);
    m_screen->show();
    // Every screen adds its actions, so primary() exists. Focus is moved only while the view is
    // visible, and the proxy covers focusing the view later.
    setFocusProxy(m_screen->actions()->primary());
    if (isVisible())
        m_screen->actions()->primary()->setFocus(Qt::OtherFocusReason);
}

// The navigation table of the walk-through.
OnboardStepView* OnboardingView::makeScreen(OnboardingStep step) {
    // to(next) makes a callback that calls goTo(next) when run. The microphone and hotkey screens
    // pass the same step to both buttons, so skipping there equals continuing.
    const auto to = [this](OnboardingStep next) { return [this, next] { goTo(next); }; };
    switch (step) {
    case OnboardingStep::microphone:
        return new OnboardMicView(m_context, to(OnboardingStep::accessibility), to(OnboardingStep::accessibility),
                                  this);
    case OnboardingStep::accessibility:
        return new OnboardA11yView(m_context, to(OnboardingStep::hotkey), to(OnboardingStep::microphone), this);
    case OnboardingStep::hotkey:
        return new OnboardHotkeyView(m_context, to(OnboardingStep::recordingMode), to(OnboardingStep::recordingMode),
                                     this);
    case OnboardingStep::recordingMode:
        return new OnboardRecordingModeView(m_context, to(OnboardingStep::done), to(OnboardingStep::hotkey), this);
    case OnboardingStep::done:
        return new OnboardDoneView(m_context, m_onComplete, this);
    }
    // Reached only if the step holds a value outside the five cases.
    Q_UNREACHABLE();
}

} // namespace parlanote
