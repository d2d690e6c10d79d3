#pragma once

#include "core/support/RawValue.h"

namespace parlanote {

enum class OnboardingStep { microphone, accessibility, hotkey, recordingMode, done };

template <>
struct EnumCases<OnboardingStep> {
    static constexpr EnumCase<OnboardingStep> all[] = {{OnboardingStep::microphone, "microphone"},
                                                       {OnboardingStep::accessibility, "accessibility"},
                                                       {OnboardingStep::hotkey, "hotkey"},
                                                       {OnboardingStep::recordingMode, "recordingMode"},
                                                       {OnboardingStep::done, "done"}};
};

// What the companion panel's overview shows: the first-run onboarding at a step, the sign-in screen, or
// the overview page with the user's settings.
class CompanionPanelState {
public:
    enum class Kind { onboarding, signIn, settings };

    static CompanionPanelState onboarding(OnboardingStep step) { return CompanionPanelState(Kind::onboarding, step); }
    static CompanionPanelState signIn() { return CompanionPanelState(Kind::signIn); }
    static CompanionPanelState settings() { return CompanionPanelState(Kind::settings); }

    Kind kind() const { return m_kind; }
    OnboardingStep step() const { return m_step; }
    // Onboarding states are equal only at the same step.
    bool operator==(const CompanionPanelState& other) const {
        return m_kind == other.m_kind && (m_kind != Kind::onboarding || m_step == other.m_step);
    }

private:
    explicit CompanionPanelState(Kind kind, OnboardingStep step = OnboardingStep::microphone)
        : m_kind(kind)
        , m_step(step) {}

    Kind m_kind;
    OnboardingStep m_step;
};

// Which page the detail panel shows.
enum class DetailVariant { languages, vocabulary, settings, recent };

// Which drop-down of the overview page is open.
enum class OpenDropdown { none, language, languageFrom, languageTo, tone };

} // namespace parlanote
