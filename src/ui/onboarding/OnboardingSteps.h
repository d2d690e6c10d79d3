#pragma once

#include "core/panel/CompanionPanelState.h"
#include "core/support/CallbackList.h"
#include "ui/onboarding/Symbols.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace parlanote {

class OBActions;
class OBKeyCapView;
class OBStatusRow;
class OBStepDots;
class NotificationCenter;
class PermissionsManager;
class SettingsModel;
class Workspace;

// What the first-run screens read and ask of the application.
struct OnboardingContext {
    PermissionsManager& permissions;
    SettingsModel& settings;
    Workspace& workspace;
    NotificationCenter& notifications; // the shortcut's presses, for the screen that tries it
    // The user is sent somewhere that takes the focus: the panel must not close meanwhile.
    std::function<void()> suppressNextDismiss = [] {};
    std::function<void(bool)> setHotkeySuspended = [](bool) {};
    std::function<std::optional<QString>()> firstNameProvider = [] { return std::nullopt; };
};

// The frame every screen shares: step dots, the pictogram, title and text, the screen's own rows, its
// status and its buttons.
class OnboardStepView : public QWidget {
    Q_OBJECT

public:
    static constexpr int stepCount = 5;

    OnboardStepView(OnboardingStep step, QWidget* parent = nullptr);
    OBActions* actions() const { return m_actions; }
    OBStatusRow* statusRow() const { return m_status; }

protected:
    // Returns the text under the title.
    QLabel* addHeader(std::optional<Symbol> symbol, const QString& title, const QString& text);
    QLabel* addText(const QString& text);
    void addStatus(OBStatusRow* status);
    void addActions(OBActions* actions);
    QVBoxLayout* body() const { return m_body; }

private:
    QVBoxLayout* m_body;
    OBStatusRow* m_status = nullptr;
    OBActions* m_actions = nullptr;
};

// The microphone: granted continues; otherwise asked for again (the sound server started where it is
// missing), with the desktop's sound settings one click away.
class OnboardMicView : public OnboardStepView {
    Q_OBJECT

public:
    OnboardMicView(OnboardingContext& context, std::function<void()> onContinue, std::function<void()> onSkip,
                   QWidget* parent = nullptr);
    QPushButton* soundSettingsButton() const { return m_soundSettings; }
    static QString privacyText(const SettingsModel& settings);

private:
    void refresh();
    void primaryPressed();

    OnboardingContext& m_context;
    std::function<void()> m_onContinue;
    QPushButton* m_soundSettings;
};

// Typing into other applications: direct insertion through the desktop's accessibility support when it
// is on, the clipboard otherwise, and a plain word when this display takes no typed text at all.
class OnboardA11yView : public OnboardStepView {
    Q_OBJECT

public:
    OnboardA11yView(OnboardingContext& context, std::function<void()> onContinue, std::function<void()> onBack,
                    QWidget* parent = nullptr);
    QPushButton* continueWithoutButton() const { return m_without; }

private:
    void refresh();
    void primaryPressed();

    OnboardingContext& m_context;
    std::function<void()> m_onContinue;
    QLabel* m_text;
    QPushButton* m_without;
};

// The try-out: the real shortcut is suspended while this screen shows; a press lights the key caps and
// plays the little HUD, and never starts a recording.
class OnboardHotkeyView : public OnboardStepView {
    Q_OBJECT

public:
    OnboardHotkeyView(OnboardingContext& context, std::function<void()> onContinue, std::function<void()> onSkip,
                      QWidget* parent = nullptr);
    ~OnboardHotkeyView() override;
    bool hotkeyPressed() const { return m_pressed; }
    QList<OBKeyCapView*> keyCaps() const { return m_caps; }
    static QString hint(const QStringList& modifiers, const std::optional<QString>& key);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void pressed();
    void suspend(bool suspended);

    OnboardingContext& m_context;
    QList<OBKeyCapView*> m_caps;
    QWidget* m_demo;
    Subscription m_pressSubscription;
    bool m_pressed = false;
    bool m_suspended = false;
};

// Hold or toggle; a choice is written at once.
class OnboardRecordingModeView : public OnboardStepView {
    Q_OBJECT

public:
    OnboardRecordingModeView(OnboardingContext& context, std::function<void()> onContinue, std::function<void()> onBack,
                             QWidget* parent = nullptr);
};

// The summary, and the way out to the overview.
class OnboardDoneView : public OnboardStepView {
    Q_OBJECT

public:
    OnboardDoneView(OnboardingContext& context, std::function<void()> onComplete, QWidget* parent = nullptr);
    static QString title(const std::optional<QString>& firstName);
};

} // namespace parlanote
