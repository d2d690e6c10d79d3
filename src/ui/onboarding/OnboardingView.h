#pragma once

#include "ui/onboarding/OnboardingSteps.h"

namespace parlanote {

// The first-run walk-through: one screen at a time, moved forward and back by the screens' buttons; the
// last one hands over to the overview.
class OnboardingView : public QWidget {
    Q_OBJECT

public:
    OnboardingView(OnboardingContext context, OnboardingStep step, std::function<void()> onComplete,
                   QWidget* parent = nullptr);

    OnboardingStep step() const { return m_step; }
    OnboardStepView* screen() const { return m_screen; }
    void goTo(OnboardingStep step);

private:
    OnboardStepView* makeScreen(OnboardingStep step);

    OnboardingContext m_context;
    std::function<void()> m_onComplete;
    OnboardingStep m_step;
    OnboardStepView* m_screen = nullptr;
};

} // namespace parlanote
