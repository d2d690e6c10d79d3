#pragma once

#include "core/panel/CompanionPanelState.h"

#include <QWidget>
#include <functional>

namespace parlanote {

// A plain page with a title, a note and one action: what the panel shows for sign-in and for a missing
// permission until the full sign-in screen and onboarding take their places.
class NoticePage : public QWidget {
    Q_OBJECT

public:
    NoticePage(const QString& title, const QString& note, const QString& action, std::function<void()> onAction,
               QWidget* parent = nullptr);

    static NoticePage* signIn(std::function<void()> openSignInPage);
    static NoticePage* onboarding(OnboardingStep step, std::function<void()> checkAgain);
};

} // namespace parlanote
