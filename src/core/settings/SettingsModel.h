#pragma once

#include "core/hotkey/KeyCodes.h"
#include "core/paste/PasteKeys.h"
#include "core/settings/SettingsEnums.h"
#include "core/settings/TargetLanguage.h"

#include <QMap>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

namespace parlanote {

class BundleInfo;
class UserDefaults;

// Every user preference, each kept under a fixed key of the user-defaults store and written through at
// once; a signal per property tells views to re-render. Also owns the rule that turns the optional
// server-address override into the cloud API's base URL. Main thread only.
class SettingsModel : public QObject {
    Q_OBJECT

public:
    using RecordingMode = parlanote::RecordingMode;
    using HUDPlacement = parlanote::HUDPlacement;
    using OutputMode = parlanote::OutputMode;
    using Tone = parlanote::Tone;
    using Appearance = parlanote::Appearance;
    using TargetLanguage = parlanote::TargetLanguage;
    using Language = std::optional<TargetLanguage>; // none: automatic detection

    // Carbon hot-key modifier bits, as stored.
    static constexpr int commandModifier = 256;
    static constexpr int shiftModifier = 512;
    static constexpr int optionModifier = 2048;
    static constexpr int controlModifier = 4096;
    static constexpr int carbonModifierMask = 6912;
    // The platform's event modifier flags, which older builds stored by mistake.
    static constexpr int shiftFlag = 131072;
    static constexpr int controlFlag = 262144;
    static constexpr int optionFlag = 524288;
    static constexpr int commandFlag = 1048576;

    static constexpr int spaceKeyCode = KeyCodes::space;
    static constexpr int noKeyCode = -1; // a modifier-only shortcut

    static inline const QString invalidOverrideMessage =
        QStringLiteral("Invalid URL \u2014 must start with http:// or https://");
    static inline const QUrl developmentBaseURL = QUrl(QStringLiteral("http://127.0.0.1:8000"));

    // Loads every preference from the store, repairing what needs it (see the .cpp).
    SettingsModel(UserDefaults& userDefaults, const BundleInfo& bundle, QObject* parent = nullptr);

    // Installed by the application: re-registers the global shortcut with the given pair. Called on a
    // later pass of the event loop after each change of the shortcut or the recording mode, with the
    // pair active when it runs.
    std::function<void(int keyCode, int modifiers)> onReregisterHotkey;

    int hotkeyKeyCode() const { return m_hotkeyKeyCode; }
    int hotkeyModifiers() const { return m_hotkeyModifiers; }
    int holdHotkeyKeyCode() const { return m_holdHotkeyKeyCode; }
    int holdHotkeyModifiers() const { return m_holdHotkeyModifiers; }
    RecordingMode recordingMode() const { return m_recordingMode; }
    HUDPlacement hudPlacement() const { return m_hudPlacement; }
    OutputMode outputMode() const { return m_outputMode; }
    Tone tone() const { return m_tone; }
    QList<TargetLanguage> savedLanguages() const { return m_savedLanguages; }
    Language transcribeInputLanguage() const { return m_transcribeInputLanguage; }
    Language cleanupInputLanguage() const { return m_cleanupInputLanguage; }
    Language translateInputLanguage() const { return m_translateInputLanguage; }
    TargetLanguage translateOutputLanguage() const { return m_translateOutputLanguage; }
    bool showPasteHints() const { return m_showPasteHints; }
    Appearance appearance() const { return m_appearance; }
    // The first-run walk-through was finished once ("onboardingCompleted").
    bool onboardingCompleted() const { return m_onboardingCompleted; }
    // The recent dictations are written to disk ("keepHistory"; off unless the user turns it on).
    bool keepHistory() const { return m_keepHistory; }
    // The capture device to record from, by its sound-server name ("microphoneSource"); empty for the
    // system default.
    QString microphoneSource() const { return m_microphoneSource; }
    // Speech is recognised while the user speaks, where the cloud can ("recogniseWhileSpeaking", on).
    bool recogniseWhileSpeaking() const { return m_recogniseWhileSpeaking; }
    // Text left on the clipboard after a finished sentence ends with a space ("spaceAfterSentences", on).
    bool spaceAfterSentences() const { return m_spaceAfterSentences; }
    QString apiBaseURLOverride() const { return m_apiBaseURLOverride; }
    // The paste keys the user chose for an application, by the name PasteTarget::applicationId gives it
    // ("pasteKeysByApplication", entries "xterm=shift+insert"); none where the table decides.
    std::optional<PasteKeys> pasteKeysFor(const QString& application) const;
    const QMap<QString, PasteKeys>& pasteKeysByApplication() const { return m_pasteKeys; }
    // Dictations put on the clipboard are marked so that clipboard managers keep no history of them
    // ("hideFromClipboardHistory", on).
    bool hideFromClipboardHistory() const { return m_hideFromClipboardHistory; }
    // The words recognised so far show beside the HUD while recording ("showLiveWords", on).
    bool showLiveWords() const { return m_showLiveWords; }
    // Media players that play when recording starts are paused until the dictation ends
    // ("pauseMediaWhileDictating", off).
    bool pauseMediaWhileDictating() const { return m_pauseMediaWhileDictating; }
    // The language the interface speaks, as a code ("de"); empty to follow the system
    // ("interfaceLanguage"). Read at start.
    QString interfaceLanguage() const { return m_interfaceLanguage; }

    void setHotkeyKeyCode(int keyCode);
    void setHotkeyModifiers(int modifiers);
    void setHoldHotkeyKeyCode(int keyCode);
    void setHoldHotkeyModifiers(int modifiers);
    void setRecordingMode(RecordingMode mode);
    void setHudPlacement(HUDPlacement placement);
    void setOutputMode(OutputMode mode);
    void setTone(Tone tone);
    void setSavedLanguages(const QList<TargetLanguage>& languages);
    void setTranscribeInputLanguage(Language language);
    void setCleanupInputLanguage(Language language);
    void setTranslateInputLanguage(Language language);
    void setTranslateOutputLanguage(TargetLanguage language);
    void setShowPasteHints(bool show);
    void setAppearance(Appearance appearance);
    void setOnboardingCompleted(bool completed);
    void setKeepHistory(bool keep);
    void setMicrophoneSource(const QString& name);
    void setInterfaceLanguage(const QString& code);
    void setRecogniseWhileSpeaking(bool on);
    void setSpaceAfterSentences(bool on);
    void setApiBaseURLOverride(const QString& text);
    void setPasteKeys(const QString& application, std::optional<PasteKeys> keys);
    void setHideFromClipboardHistory(bool on);
    void setShowLiveWords(bool on);
    void setPauseMediaWhileDictating(bool on);

    // Keeps the translation's output language among the saved languages (the first one when it is not).
    void reconcileTranslateOutput();

    // The pair of the current recording mode: the hold pair in hold mode, else the toggle pair.
    int activeHotkeyKeyCode() const;
    int activeHotkeyModifiers() const;
    std::optional<QString> resolvedOverrideError() const;
    std::optional<QUrl> infoPlistBaseURL() const;
    // Override (without a trailing /v1) → the bundle's "APIBaseURL" → the development server.
    QUrl effectiveAPIBaseURL() const;

    // Converts event modifier flags to Carbon bits; Carbon values keep only their Carbon bits.
    static int normalizedModifiers(int value);

signals:
    void hotkeyKeyCodeChanged();
    void hotkeyModifiersChanged();
    void holdHotkeyKeyCodeChanged();
    void holdHotkeyModifiersChanged();
    void recordingModeChanged();
    void hudPlacementChanged();
    void outputModeChanged();
    void toneChanged();
    void savedLanguagesChanged();
    void transcribeInputLanguageChanged();
    void cleanupInputLanguageChanged();
    void translateInputLanguageChanged();
    void translateOutputLanguageChanged();
    void showPasteHintsChanged();
    void keepHistoryChanged();
    void microphoneSourceChanged();
    void appearanceChanged();
    void apiBaseURLOverrideChanged();
    void pasteKeysChanged();

private:
    void load();
    void loadTranslateOutputLanguage();
    void normalizeHotkeyConfigurationIfNeeded();
    void storeHotkeyModifiers(int modifiers);
    void storeIntegerAndReregister(const QString& key, int& field, int value, void (SettingsModel::*changed)());
    void storeLanguage(const QString& key, Language& field, Language value, void (SettingsModel::*changed)());
    std::optional<QUrl> validOverrideURL() const;
    void reregisterHotkey();

    UserDefaults& m_userDefaults;
    const BundleInfo& m_bundle;

    int m_hotkeyKeyCode = spaceKeyCode;
    int m_hotkeyModifiers = optionModifier;
    int m_holdHotkeyKeyCode = noKeyCode;
    int m_holdHotkeyModifiers = optionModifier;
    RecordingMode m_recordingMode = RecordingMode::toggle;
    HUDPlacement m_hudPlacement = HUDPlacement::nearCursor;
    OutputMode m_outputMode = OutputMode::transcribe;
    Tone m_tone = Tone::preserve;
    QList<TargetLanguage> m_savedLanguages;
    Language m_transcribeInputLanguage;
    Language m_cleanupInputLanguage;
    Language m_translateInputLanguage;
    TargetLanguage m_translateOutputLanguage = TargetLanguage::en;
    Appearance m_appearance = Appearance::system;
    bool m_showPasteHints = true;
    bool m_onboardingCompleted = false;
    bool m_keepHistory = false;
    QString m_microphoneSource;
    QString m_interfaceLanguage;
    bool m_recogniseWhileSpeaking = true;
    bool m_spaceAfterSentences = true;
    QMap<QString, PasteKeys> m_pasteKeys;
    bool m_hideFromClipboardHistory = true;
    bool m_showLiveWords = true;
    bool m_pauseMediaWhileDictating = false;
    QString m_apiBaseURLOverride;
};

} // namespace parlanote
