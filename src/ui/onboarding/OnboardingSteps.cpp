/*
 * Builds the five first-run screens, each a fixed-width column assembled through the shared
 * frame's add helpers, and the small widgets they draw on. Every screen reads and changes
 * application state only through the OnboardingContext it is handed. It leaves through the
 * continue, skip or back callbacks it stores or passes to its action buttons. Screens that depend
 * on permissions keep a refresh method that rewrites labels, status and button visibility; it runs
 * once at the end of construction and again on the permission signals. The try-out screen suspends
 * the real shortcut while shown and reacts to presses that arrive through the notification center.
 */
#include "ui/onboarding/OnboardingSteps.h"

#include "core/paste/PermissionsManager.h"
#include "core/settings/HotkeyDisplayFormatter.h"
#include "core/settings/SettingsModel.h"
#include "core/support/Logger.h"
#include "core/support/NotificationCenter.h"
#include "core/system/Workspace.h"
#include "ui/design/Tokens.h"
#include "ui/onboarding/OnboardingComponents.h"
#include "ui/panel/PanelStyle.h"
#include "ui/panel/components/GhostButton.h"
#include "ui/panel/components/RecordingModeCard.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace parlanote {

namespace {

// The step's underlying integer is the position the dots highlight, out of stepCount.
int stepIndex(OnboardingStep step) {
    return int(step);
}

// The shortcut of the current recording mode: modifier names, and the key unless it is a modifier-only
// shortcut.
std::pair<QStringList, std::optional<QString>> shortcutParts(const SettingsModel& settings) {
    // A negative key code marks a modifier-only shortcut, and then the key part is dropped. Both
    // values are cast to quint32 only to satisfy the formatter's signature.
    const int keyCode = settings.activeHotkeyKeyCode();
    const auto parts = HotkeyDisplayFormatter::split(quint32(settings.activeHotkeyModifiers()), quint32(keyCode));
    return {parts.modifiers, keyCode < 0 ? std::nullopt : std::optional(parts.key)};
}

// Lays out one cap per modifier and then the key, centred between two stretches. When caps is
// given, each cap is also appended to it so the caller can press them later. The second cap
// argument is true only for the label equal to the translated Space name. The returned layout has
// no parent, so the caller must add it to its own layout.
QHBoxLayout* keyCapRow(const SettingsModel& settings, QWidget* parent, QList<OBKeyCapView*>* caps = nullptr) {
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    row->addStretch();
    const auto [modifiers, key] = shortcutParts(settings);
    QStringList labels = modifiers;
    if (key)
        labels << *key;
    for (const QString& label : labels) {
        auto* cap = new OBKeyCapView(label, label == QCoreApplication::translate("parlanote::Keys", "Space"), parent);
        row->addWidget(cap);
        if (caps)
            caps->append(cap);
    }
    row->addStretch();
    return row;
}

// A heading over one line with a tick or a cross.
QWidget* promiseList(const QString& heading, Symbol symbol, const QString& item, QWidget* parent) {
    auto* list = new QWidget(parent);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(PanelStyle::caption(heading.toUpper(), list));
    auto* row = new QHBoxLayout();
    auto* mark = new QLabel(list);
    // The mark is green for the tick and in the recording colour for any other symbol.
    mark->setPixmap(
        symbolPixmap(symbol, 16, symbol == Symbol::checkmark ? Tokens::Palette::green() : Tokens::Palette::rec()));
    row->addWidget(mark);
    auto* text = new QLabel(item, list);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    column->addLayout(row);
    return list;
}

// The recording pill in miniature: its eleven bars swell for a moment after a press.
class HUDDemo : public QWidget {
public:
    explicit HUDDemo(QWidget* parent)
        : QWidget(parent) {
        // The width fits eleven 3-pixel bars with 2-pixel gaps and 10 pixels on each side: 33 + 20
        // + 20 = 73. The height of 36 leaves room for the tallest bar of 3 + 17 = 20 pixels.
        setFixedSize(11 * 3 + 10 * 2 + 2 * 10, 16 + 20);
        m_wave.setDuration(1800);
        m_wave.setStartValue(0.0);
        m_wave.setEndValue(1.0);
        // Each animation step only schedules a repaint; the bars are computed in paintEvent from
        // the animation's current value.
        connect(&m_wave, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    // QAbstractAnimation::start does nothing while the animation is already running, so a press
    // during a swell does not restart it.
    void play() { m_wave.start(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by a quarter pixel so the 0.5-wide border is drawn inside the widget.
        const QRectF pill = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        painter.setPen(QPen(Tokens::HUD::border(), 0.5));
        painter.setBrush(Tokens::HUD::fill());
        painter.drawRoundedRect(pill, 16, 16);
        // Outside a run t is 0, so the envelope is 0 and every bar rests at its 3-pixel minimum.
        const double t = m_wave.state() == QAbstractAnimation::Running ? m_wave.currentValue().toDouble() : 0;
        // sin(t·π) rises from 0 to 1 at mid-run (0.9 s of 1.8 s) and falls back to 0, so the swell
        // fades in and out.
        const double envelope = std::sin(t * M_PI);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        for (int i = 0; i < 11; ++i) {
            // Each bar is shifted 0.9 radians in phase from its neighbour, giving a travelling
            // ripple; wave stays within 0..1.
            const double wave = 0.5 + 0.5 * std::sin(t * 14 + i * 0.9);
            // Heights run from 3 to 20 pixels: at t = 0.5 with wave = 1, the height is 3 + 1·1·17
            // = 20.
            const double height = 3 + envelope * wave * 17;
            const double x = 10 + i * 5;
            // Bars sit at x = 10, 15, … 60 and are centred vertically on the pill.
            painter.drawRoundedRect(QRectF(x, height / -2 + pill.center().y(), 3, height), 1.5, 1.5);
        }
    }

private:
    QVariantAnimation m_wave;
};

} // namespace

OnboardStepView::OnboardStepView(OnboardingStep step, QWidget* parent)
    : QWidget(parent)
    , m_body(new QVBoxLayout(this)) {
    // This is the same 360-pixel width that OnboardingView fixes for itself.
    setFixedWidth(360);
    m_body->setContentsMargins(22, 20, 22, 20);
    m_body->setSpacing(12);
    // The dots come first, so they head every screen.
    auto* dots = new OBStepDots(stepIndex(step), stepCount, this);
    m_body->addWidget(dots, 0, Qt::AlignHCenter);
}

// Stacks the optional pictogram, the wrapped centred title and the caption text. The returned
// label lets a screen rewrite the text later, as the accessibility screen does on refresh.
QLabel* OnboardStepView::addHeader(std::optional<Symbol> symbol, const QString& title, const QString& text) {
    if (symbol)
        m_body->addWidget(new OBPermIcon(*symbol, this), 0, Qt::AlignHCenter);
    QLabel* heading = PanelStyle::title(title, this);
    heading->setAlignment(Qt::AlignHCenter);
    heading->setWordWrap(true);
    m_body->addWidget(heading);
    QLabel* label = addText(text);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

QLabel* OnboardStepView::addText(const QString& text) {
    QLabel* label = PanelStyle::caption(text, this);
    label->setWordWrap(true);
    m_body->addWidget(label);
    return label;
}

// This setter and addActions keep their pointer for statusRow() and actions(). Refresh methods and
// OnboardingView::goTo read those pointers, so a screen must add its actions, and a refreshing
// screen its status, before they are used.
void OnboardStepView::addStatus(OBStatusRow* status) {
    m_status = status;
    m_body->addWidget(status);
}

void OnboardStepView::addActions(OBActions* actions) {
    m_actions = actions;
    // The extra 4 pixels set the buttons apart from the content above.
    m_body->addSpacing(4);
    m_body->addWidget(actions);
}

// Says where the audio goes, as it is: the transcription service the settings name, on this computer or
// not, and kept here only when a dictation fails.
QString OnboardMicView::privacyText(const SettingsModel& settings) {
    const QUrl service = settings.effectiveAPIBaseURL();
    const QString host = service.host();
    const bool local = host == u"127.0.0.1" || host == u"localhost" || host == u"::1";
    const QString where = local
                              ? tr("to the transcription service on this computer")
                              : tr("to your transcription service at %1%2")
                                    .arg(host, service.scheme() == u"https" ? tr(", encrypted") : tr(", unencrypted"));
    return tr("To turn what you say into text, Parlanote listens while you dictate and sends the "
              "recording %1. A recording stays on this computer only when a dictation fails, for "
              "a day, so you can retry it.")
        .arg(where);
}

OnboardMicView::OnboardMicView(OnboardingContext& context, std::function<void()> onContinue,
                               std::function<void()> onSkip, QWidget* parent)
    : OnboardStepView(OnboardingStep::microphone, parent)
    , m_context(context)
    , m_onContinue(std::move(onContinue))
    , m_soundSettings(new GhostButton(tr("Open Sound Settings"), this)) {
    // The privacy text is built once, from the settings as they are at construction.
    addHeader(Symbol::mic, tr("Parlanote needs your microphone"), privacyText(context.settings));
    addStatus(new OBStatusRow(tr("Microphone access granted"), tr("No microphone available"), this));
    body()->addWidget(m_soundSettings, 0, Qt::AlignHCenter);
    // Dismissal is suppressed first, because the sound settings take the focus away from the
    // panel.
    connect(m_soundSettings, &QPushButton::clicked, this, [this] {
        m_context.suppressNextDismiss();
        m_context.workspace.openSoundSettings();
    });
    // The primary label is left empty here; refresh sets it to match the permission state.
    addActions(new OBActions(
        {}, [this] { primaryPressed(); }, tr("Skip for now"), std::move(onSkip), this));
    // Any change in microphone status rewrites the status row, label and button.
    connect(&m_context.permissions, &PermissionsManager::microphoneStatusChanged, this, [this] { refresh(); });
    // Back from the sound settings: look again.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // The check runs only when access is still missing, so coming back after access was
        // granted triggers nothing.
        if (state == Qt::ApplicationActive && !m_context.permissions.microphoneGranted())
            m_context.permissions.checkMicrophone();
    });
    // This first refresh fills the empty primary label and sets the initial visibility.
    refresh();
}

void OnboardMicView::refresh() {
    const bool granted = m_context.permissions.microphoneGranted();
    statusRow()->setGranted(granted);
    actions()->setPrimaryLabel(granted ? tr("Continue") : tr("Grant microphone access"));
    // The sound-settings button shows only while access is missing and the workspace has sound
    // settings to open.
    m_soundSettings->setVisible(!granted && m_context.workspace.hasSoundSettings());
}

void OnboardMicView::primaryPressed() {
    // When access is missing, it is requested and then read again at once. Access that is already
    // granted goes straight on.
    if (!m_context.permissions.microphoneGranted()) {
        m_context.permissions.requestMicrophone();
        if (!m_context.permissions.microphoneGranted())
            return; // refused: the screen stays, with the way to the sound settings
    }
    m_onContinue();
}

OnboardA11yView::OnboardA11yView(OnboardingContext& context, std::function<void()> onContinue,
                                 std::function<void()> onBack, QWidget* parent)
    : OnboardStepView(OnboardingStep::accessibility, parent)
    , m_context(context)
    , m_onContinue(std::move(onContinue))
    , m_without(new GhostButton(tr("Continue without it \u2192"), this)) {
    // The header text starts empty; refresh fills it according to whether accessibility is
    // granted, which is why the label is kept.
    m_text = addHeader(Symbol::shield, tr("One more permission: Accessibility"), {});
    body()->addWidget(
        promiseList(tr("What we use it for"), Symbol::checkmark, tr("Insert dictated text at your cursor"), this));
    body()->addWidget(promiseList(tr("What we never do"), Symbol::xmark,
                                  tr("Read your screen, key-log, or transmit other apps' content"), this));
    addStatus(
        new OBStatusRow(tr("Accessibility access granted"), tr("Off \u2014 text arrives through the clipboard"), this));
    body()->addWidget(m_without, 0, Qt::AlignHCenter);
    // This path goes straight to the next step, without any attempt to enable direct insertion.
    connect(m_without, &QPushButton::clicked, this, [this] { m_onContinue(); });
    // Back is the secondary action here; refresh sets the primary label.
    addActions(new OBActions(
        {}, [this] { primaryPressed(); }, tr("Back"), std::move(onBack), this));
    // Both flags feed refresh, because the text follows one and the status and buttons follow the
    // other.
    connect(&m_context.permissions, &PermissionsManager::directInsertionAvailableChanged, this, [this] { refresh(); });
    connect(&m_context.permissions, &PermissionsManager::accessibilityGrantedChanged, this, [this] { refresh(); });
    refresh();
}

void OnboardA11yView::refresh() {
    const PermissionsManager& permissions = m_context.permissions;
    // The text follows accessibilityGranted. The status row, primary label and escape button
    // follow directInsertionAvailable, so the two parts can show different states.
    m_text->setText(permissions.accessibilityGranted()
                        ? tr("Parlanote types into your app's text field. With the desktop's "
                             "accessibility support on, it inserts the text directly and checks it "
                             "landed \u2014 screen readers use the same support.")
                        : tr("This display takes no typed text from other apps (its XTest extension "
                             "is missing), so your dictations can only wait on the clipboard."));
    const bool direct = permissions.directInsertionAvailable();
    statusRow()->setGranted(direct);
    actions()->setPrimaryLabel(direct ? tr("Continue \u2192") : tr("Turn on accessibility"));
    // The escape button disappears once text can be inserted directly.
    m_without->setVisible(!direct);
}

void OnboardA11yView::primaryPressed() {
    // enableDirectInsertion is tried only when direct insertion is not yet available. If it
    // returns false, the screen stays.
    if (!m_context.permissions.directInsertionAvailable() && !m_context.permissions.enableDirectInsertion())
        return; // the bus did not come up: the clipboard path still works, "Continue without it" says so
    m_onContinue();
}

// The hint uses its own split of the shortcut, while keyCapRow splits the settings again and fills
// m_caps with the caps it creates.
OnboardHotkeyView::OnboardHotkeyView(OnboardingContext& context, std::function<void()> onContinue,
                                     std::function<void()> onSkip, QWidget* parent)
    : OnboardStepView(OnboardingStep::hotkey, parent)
    , m_context(context)
    , m_demo(new HUDDemo(this)) {
    const auto [modifiers, key] = shortcutParts(context.settings);
    addHeader(Symbol::sparkles, tr("Try it now"), hint(modifiers, key));
    body()->addLayout(keyCapRow(context.settings, this, &m_caps));
    body()->addWidget(m_demo, 0, Qt::AlignHCenter);
    addText(tr("You can change this shortcut anytime from the tray icon."))->setAlignment(Qt::AlignHCenter);
    addActions(new OBActions(tr("I'll try it"), std::move(onContinue), tr("Skip"), std::move(onSkip), this));
    // Presses arrive as notifications rather than through the suspended shortcut; the returned
    // subscription is held for the screen's life.
    m_pressSubscription = context.notifications.addObserver(NotificationCenter::hotkeyPressed, [this] { pressed(); });
}

OnboardHotkeyView::~OnboardHotkeyView() {
    // Gives the shortcut back if the screen is destroyed while still suspended; if it was already
    // given back, suspend changes nothing.
    suspend(false);
}

// Traces: modifiers {Ctrl, Alt} with no key gives "Hold Ctrl + Alt …". No modifiers with key F9
// gives "Press F9 …". Modifiers {Ctrl, Shift} with key D gives "Hold Ctrl+Shift + D …".
QString OnboardHotkeyView::hint(const QStringList& modifiers, const std::optional<QString>& key) {
    if (!key)
        return tr("Hold %1 anywhere on your computer. Speak. Release. Done.")
            .arg(modifiers.join(QStringLiteral(" + ")));
    if (modifiers.isEmpty())
        return tr("Press %1 anywhere on your computer. Speak. Release. Done.").arg(*key);
    return tr("Hold %1 anywhere on your computer. Speak. Release. Done.")
        .arg(modifiers.join(u'+') + QStringLiteral(" + ") + *key);
}

void OnboardHotkeyView::showEvent(QShowEvent* event) {
    // The real shortcut is off whenever this screen shows and given back whenever it hides, so a
    // press here never starts a recording.
    suspend(true);
    QWidget::showEvent(event);
}

void OnboardHotkeyView::hideEvent(QHideEvent* event) {
    suspend(false);
    QWidget::hideEvent(event);
}

void OnboardHotkeyView::suspend(bool suspended) {
    // std::exchange stores the new state and returns the old one, so the context hears only real
    // changes: calling suspend(true) twice calls setHotkeySuspended once.
    if (std::exchange(m_suspended, suspended) != suspended)
        m_context.setHotkeySuspended(suspended);
}

void OnboardHotkeyView::pressed() {
    // Only the first press is logged; later presses still animate.
    if (!m_pressed)
        Logger(LogCategory::App).info(QStringLiteral("onboarding_shortcut_tried"));
    m_pressed = true;
    // The caps are set down and stay down; nothing here releases them.
    for (OBKeyCapView* cap : m_caps)
        cap->setDown(true);
    // The cast holds because m_demo is always constructed as a HUDDemo.
    static_cast<HUDDemo*>(m_demo)->play();
    // After a press, the continue button reads as a confirmation instead of a promise.
    actions()->setPrimaryLabel(tr("Got it \u2192"));
}

OnboardRecordingModeView::OnboardRecordingModeView(OnboardingContext& context, std::function<void()> onContinue,
                                                   std::function<void()> onBack, QWidget* parent)
    : OnboardStepView(OnboardingStep::recordingMode, parent) {
    addHeader(Symbol::waveform, tr("How do you want to record?"),
              tr("Pick the style that feels natural. You can change it anytime from the tray icon."));
    // The cards are checkable, and a QButtonGroup is exclusive by default, so only one card is
    // checked at a time.
    auto* group = new QButtonGroup(this);
    SettingsModel& settings = context.settings;
    for (auto* card : {new RecordingModeCard(RecordingMode::hold, tr("Hold to talk"),
                                             tr("Hold the key while you speak. Release to insert."), this),
                       new RecordingModeCard(RecordingMode::toggle, tr("Tap to toggle"),
                                             tr("Press once to start \u00b7 press again to stop."), this)}) {
        // The card of the saved mode starts checked.
        card->setChecked(card->mode() == settings.recordingMode());
        // A click writes its mode to the settings at once, before Continue is pressed. The mode is
        // captured by value, and the settings object serves as the connection's context.
        connect(card, &QAbstractButton::clicked, &settings,
                [&settings, mode = card->mode()] { settings.setRecordingMode(mode); });
        group->addButton(card);
        body()->addWidget(card);
    }
    addActions(new OBActions(tr("Continue"), std::move(onContinue), tr("Back"), std::move(onBack), this));
}

OnboardDoneView::OnboardDoneView(OnboardingContext& context, std::function<void()> onComplete, QWidget* parent)
    : OnboardStepView(OnboardingStep::done, parent) {
    // The provider is asked once, when the screen is built.
    addHeader(std::nullopt, title(context.firstNameProvider()),
              tr("Look for the mic icon in your tray \u2014 it's yours now."));
    addText(tr("Parlanote lives in your tray. Click the icon anytime, or just hold the shortcut to "
               "dictate."))
        ->setAlignment(Qt::AlignHCenter);
    const PermissionsManager& permissions = context.permissions;
    // The order matters. Direct insertion wins; accessibility granted without direct insertion
    // means the clipboard; with neither, insertion is not available.
    const QString insertion = permissions.directInsertionAvailable() ? tr("direct")
                              : permissions.accessibilityGranted()   ? tr("through the clipboard")
                                                                     : tr("not available");
    // Each row is a symbol, a label and a value, laid out below as icon, stretching label and
    // caption.
    const QList<std::tuple<Symbol, QString, QString>> rows{
        {Symbol::mic, tr("Microphone"), permissions.microphoneGranted() ? tr("connected") : tr("not connected")},
        {Symbol::shield, tr("Text insertion"), insertion},
    };
    for (const auto& [symbol, label, value] : rows) {
        auto* row = new QHBoxLayout();
        auto* icon = new QLabel(this);
        icon->setPixmap(symbolPixmap(symbol, 16, Tokens::Palette::violet()));
        row->addWidget(icon);
        row->addWidget(new QLabel(label, this), 1);
        row->addWidget(PanelStyle::caption(value, this));
        body()->addLayout(row);
    }
    auto* shortcut = new QHBoxLayout();
    shortcut->addWidget(new QLabel(tr("Shortcut"), this), 1);
    // The caps sit at the right, after the stretching Shortcut label.
    shortcut->addLayout(keyCapRow(context.settings, this));
    body()->addLayout(shortcut);
    // There is no secondary action; the summary leads out only through onComplete.
    addActions(new OBActions(tr("Start dictating \u2192"), std::move(onComplete), {}, {}, this));
}

QString OnboardDoneView::title(const std::optional<QString>& firstName) {
    // The name is trimmed both for the test and for the output, so a name made only of spaces
    // gives the plain title and surrounding spaces never show.
    if (firstName && !firstName->trimmed().isEmpty())
        return tr("You're all set, %1.").arg(firstName->trimmed());
    return tr("You're all set.");
}

} // namespace parlanote
