/*
 * Holds every user setting in memory, loads it from the UserDefaults store at construction and
 * writes each change straight back. Loading limits integers to ranges, maps unknown enum or
 * language codes to defaults, migrates the legacy translation language and normalises the toggle
 * shortcut's modifiers. Most setters write the store on every call but emit their change signal
 * only when the value differs. Hotkey and recording-mode changes also post a deferred
 * reregistration with the active key pair. The API base URL comes from a checked override, else
 * the bundle's configured URL, else the development default.
 */
#include "core/settings/SettingsModel.h"

#include "core/support/Logger.h"
#include "core/support/MainQueue.h"
#include "core/support/UrlPaths.h"
#include "core/system/BundleInfo.h"
#include "core/system/UserDefaults.h"

#include <limits>
#include <memory>

namespace parlanote {

namespace {

namespace Key {
// These are the store keys; renaming one leaves any value saved under the old name unread.
const QString hotkeyKeyCode = QStringLiteral("hotkeyKeyCode");
const QString hotkeyModifiers = QStringLiteral("hotkeyModifiers");
const QString holdHotkeyKeyCode = QStringLiteral("holdHotkeyKeyCode");
const QString holdHotkeyModifiers = QStringLiteral("holdHotkeyModifiers");
const QString recordingMode = QStringLiteral("recordingMode");
const QString hudPlacement = QStringLiteral("hudPlacement");
const QString outputMode = QStringLiteral("outputMode");
const QString tone = QStringLiteral("tone");
const QString savedLanguages = QStringLiteral("savedLanguages");
const QString transcribeInputLanguage = QStringLiteral("transcribeInputLanguage");
const QString cleanupInputLanguage = QStringLiteral("cleanupInputLanguage");
const QString translateInputLanguage = QStringLiteral("translateInputLanguage");
const QString translateOutputLanguage = QStringLiteral("translateOutputLanguage");
const QString showPasteHints = QStringLiteral("showPasteHints");
const QString appearance = QStringLiteral("appearance");
const QString onboardingCompleted = QStringLiteral("onboardingCompleted");
const QString keepHistory = QStringLiteral("keepHistory");
const QString microphoneSource = QStringLiteral("microphoneSource");
const QString interfaceLanguage = QStringLiteral("interfaceLanguage");
const QString recogniseWhileSpeaking = QStringLiteral("recogniseWhileSpeaking");
const QString spaceAfterSentences = QStringLiteral("spaceAfterSentences");
const QString pasteKeysByApplication = QStringLiteral("pasteKeysByApplication");
const QString hideFromClipboardHistory = QStringLiteral("hideFromClipboardHistory");
const QString showLiveWords = QStringLiteral("showLiveWords");
const QString pauseMediaWhileDictating = QStringLiteral("pauseMediaWhileDictating");
const QString apiBaseURLOverride = QStringLiteral("apiBaseURLOverride");
// Read once by loadTranslateOutputLanguage and removed after a successful migration.
const QString legacyTargetLanguage = QStringLiteral("targetLanguage");
} // namespace Key

// A stored value outside [lowest, highest] (an edited file, another program) is not used: that key alone
// falls back, with a log line.
int loadInteger(const UserDefaults& defaults, const QString& key, int fallback, qint64 lowest, qint64 highest) {
    // A missing key gives the fallback without a log line. Example: hotkeyKeyCode stored as 300 is
    // above highestKeyCode, so it logs and returns the fallback.
    const auto stored = defaults.integer(key);
    if (!stored.hasValue())
        return fallback;
    if (stored.value() < lowest || stored.value() > highest) {
        Logger(LogCategory::App).error(QStringLiteral("settings_value_out_of_range key=%1").arg(key));
        return fallback;
    }
    // The range check above keeps the value within int for the ranges passed in this file, so the
    // cast loses nothing.
    return static_cast<int>(stored.value());
}

// Key codes of a keyboard (0–127) or none; modifiers as either of the two flag sets the shortcut uses.
constexpr qint64 highestKeyCode = 127;
// The upper bound for stored modifiers is the bitwise OR of the mask and all four event flags, so
// a value made of bits from either form passes the range check.
constexpr qint64 highestModifiers = SettingsModel::carbonModifierMask | SettingsModel::shiftFlag |
                                    SettingsModel::controlFlag | SettingsModel::optionFlag | SettingsModel::commandFlag;

template <typename E>
E loadEnum(const UserDefaults& defaults, const QString& key, E fallback) {
    const auto stored = defaults.string(key);
    // A missing key and an unknown string both give the fallback; matching is exact, unlike the
    // outputMode load below.
    return stored.hasValue() ? fromRawValue<E>(stored.value()).value_or(fallback) : fallback;
}

std::optional<TargetLanguage> loadLanguage(const UserDefaults& defaults, const QString& key) {
    const auto stored = defaults.string(key);
    // Missing or unknown codes give nullopt, which leaves the language unset rather than
    // defaulted.
    return stored.hasValue() ? fromRawValue<TargetLanguage>(stored.value()) : std::nullopt;
}

// The bearer token goes with every request: in clear text only to this machine.
std::optional<QUrl> parsedHttpURL(const QString& text) {
    // StrictMode makes malformed text an invalid URL instead of a repaired one.
    const QUrl url(text, QUrl::StrictMode);
    if (isSecureOrLocal(url))
        return url;
    // Only a well-formed http URL with a host is logged as refused; all other rejected text
    // returns nullopt without a log line.
    if (url.isValid() && !url.host().isEmpty() && url.scheme().toLower() == u"http")
        Logger(LogCategory::App).error(QStringLiteral("api_base_override_refused reason=http_not_loopback"));
    return std::nullopt;
}

// The services append paths that begin with "v1/", so a base that already ends in /v1 loses it.
QUrl withoutTrailingV1(const QUrl& url) {
    const QString path = url.path();
    const QString lower = path.toLower();
    QString shortened = path;
    // Example: the path /api/V1/ lowercases to /api/v1/, so four characters are cut and /api
    // remains, while /api/v1 loses three. Lowercasing is only for the test; the kept text is the
    // original.
    if (lower.endsWith(u"/v1/"))
        shortened.chop(4);
    else if (lower.endsWith(u"/v1"))
        shortened.chop(3);
    // With no trailing v1, the URL is returned untouched.
    if (shortened == path)
        return url;
    QUrl rebuilt = url;
    rebuilt.setPath(shortened);
    // If the shortened path makes the URL invalid, the original URL is kept.
    return rebuilt.isValid() ? rebuilt : url;
}

} // namespace

SettingsModel::SettingsModel(UserDefaults& userDefaults, const BundleInfo& bundle, QObject* parent)
    : QObject(parent)
    , m_userDefaults(userDefaults)
    , m_bundle(bundle) {
    // Loading runs inside the constructor, before anything can connect, so signals emitted by its
    // setters reach no receiver; the reregistration they post still runs later.
    load();
}

// Unusable values fall back to their defaults; only the translation language, the shortcut
// normalisation and the final write of the toggle pair touch the store.
void SettingsModel::load() {
    const UserDefaults& defaults = m_userDefaults;
    // The toggle shortcut defaults to spaceKeyCode with optionModifier and the hold shortcut to
    // noKeyCode; noKeyCode is also the lowest key code accepted.
    m_hotkeyKeyCode = loadInteger(defaults, Key::hotkeyKeyCode, spaceKeyCode, noKeyCode, highestKeyCode);
    m_hotkeyModifiers = loadInteger(defaults, Key::hotkeyModifiers, optionModifier, 0, highestModifiers);
    m_holdHotkeyKeyCode = loadInteger(defaults, Key::holdHotkeyKeyCode, noKeyCode, noKeyCode, highestKeyCode);
    m_holdHotkeyModifiers = loadInteger(defaults, Key::holdHotkeyModifiers, optionModifier, 0, highestModifiers);
    m_recordingMode = loadEnum(defaults, Key::recordingMode, RecordingMode::toggle);
    m_hudPlacement = loadEnum(defaults, Key::hudPlacement, HUDPlacement::nearCursor);
    // Unlike loadEnum, this trims and lowercases first: " Cleanup " becomes "cleanup" and loads as
    // OutputMode::cleanup, while any other unknown text gives transcribe.
    const auto storedOutputMode = defaults.string(Key::outputMode);
    m_outputMode =
        storedOutputMode.hasValue()
            ? fromRawValue<OutputMode>(storedOutputMode.value().trimmed().toLower()).value_or(OutputMode::transcribe)
            : OutputMode::transcribe;
    m_tone = loadEnum(defaults, Key::tone, Tone::preserve);
    m_showPasteHints = defaults.boolean(Key::showPasteHints).valueOr(true);
    m_appearance = loadEnum(defaults, Key::appearance, Appearance::system);
    m_onboardingCompleted = defaults.boolean(Key::onboardingCompleted).valueOr(false);
    m_keepHistory = defaults.boolean(Key::keepHistory).valueOr(false);
    m_microphoneSource = defaults.string(Key::microphoneSource).valueOr(QString());
    m_interfaceLanguage = defaults.string(Key::interfaceLanguage).valueOr(QString());
    m_recogniseWhileSpeaking = defaults.boolean(Key::recogniseWhileSpeaking).valueOr(true);
    m_spaceAfterSentences = defaults.boolean(Key::spaceAfterSentences).valueOr(true);
    m_hideFromClipboardHistory = defaults.boolean(Key::hideFromClipboardHistory).valueOr(true);
    m_showLiveWords = defaults.boolean(Key::showLiveWords).valueOr(true);
    m_pauseMediaWhileDictating = defaults.boolean(Key::pauseMediaWhileDictating).valueOr(false);
    // Each entry is application=keys, split at the last '=' so the application name may itself
    // contain '='. separator > 0 skips entries with no '=' or an empty name, and entries whose
    // keys don't parse are dropped.
    for (const QString& entry : defaults.stringList(Key::pasteKeysByApplication).valueOr({})) {
        const qsizetype separator = entry.lastIndexOf(u'=');
        const auto keys = separator > 0 ? fromRawValue<PasteKeys>(QStringView(entry).mid(separator + 1)) : std::nullopt;
        if (keys)
            m_pasteKeys.insert(entry.left(separator), *keys);
    }
    m_apiBaseURLOverride = defaults.string(Key::apiBaseURLOverride).valueOr(QString());
    // Unknown codes are dropped; order and duplicates are kept.
    for (const QString& code : defaults.stringList(Key::savedLanguages).valueOr({})) {
        if (const auto language = fromRawValue<TargetLanguage>(code))
            m_savedLanguages.append(*language);
    }
    m_transcribeInputLanguage = loadLanguage(defaults, Key::transcribeInputLanguage);
    m_cleanupInputLanguage = loadLanguage(defaults, Key::cleanupInputLanguage);
    m_translateInputLanguage = loadLanguage(defaults, Key::translateInputLanguage);
    // Runs after the input languages; this step may write and remove store keys.
    loadTranslateOutputLanguage();

    // Normalising goes through the setters, which write the store and may post a reregistration.
    normalizeHotkeyConfigurationIfNeeded();
    // Writes the pair back even when nothing changed, so after loading the store holds the values
    // in use, including fallbacks for missing or out-of-range entries.
    m_userDefaults.setInteger(Key::hotkeyKeyCode, m_hotkeyKeyCode);
    m_userDefaults.setInteger(Key::hotkeyModifiers, m_hotkeyModifiers);
}

// Older builds kept one "targetLanguage"; a known code there wins once and moves to the new key.
void SettingsModel::loadTranslateOutputLanguage() {
    // An unknown legacy code loads as nullopt, so the legacy key stays in place and the new key is
    // read instead.
    if (const auto legacy = loadLanguage(m_userDefaults, Key::legacyTargetLanguage)) {
        m_translateOutputLanguage = *legacy;
        m_userDefaults.setString(Key::translateOutputLanguage, rawValue(*legacy));
        m_userDefaults.remove(Key::legacyTargetLanguage);
        return;
    }
    // Defaults to en when the new key is missing or holds an unknown code.
    m_translateOutputLanguage = loadLanguage(m_userDefaults, Key::translateOutputLanguage).value_or(TargetLanguage::en);
}

void SettingsModel::normalizeHotkeyConfigurationIfNeeded() {
    const int normalized = normalizedModifiers(m_hotkeyModifiers);
    // Zero after normalising means there is no usable modifier, so the whole shortcut is reset to
    // spaceKeyCode with optionModifier, whatever key was stored.
    if (normalized == 0) {
        setHotkeyKeyCode(spaceKeyCode);
        setHotkeyModifiers(optionModifier);
    } else if (normalized != m_hotkeyModifiers) {
        setHotkeyModifiers(normalized);
    }
}

int SettingsModel::normalizedModifiers(int value) {
    if (value == 0)
        return 0;
    // Any bit inside carbonModifierMask means the value is already in that form: other bits are
    // dropped and flags are not converted. Example: mask bits plus shiftFlag keep only the mask
    // bits.
    if (value & carbonModifierMask)
        return value & carbonModifierMask;
    // Otherwise each event flag maps to its modifier: optionFlag | shiftFlag gives optionModifier
    // | shiftModifier, and a value with no known flag gives 0.
    int carbon = 0;
    if (value & commandFlag)
        carbon |= commandModifier;
    if (value & optionFlag)
        carbon |= optionModifier;
    if (value & controlFlag)
        carbon |= controlModifier;
    if (value & shiftFlag)
        carbon |= shiftModifier;
    return carbon;
}

void SettingsModel::setHotkeyKeyCode(int keyCode) {
    storeIntegerAndReregister(Key::hotkeyKeyCode, m_hotkeyKeyCode, keyCode, &SettingsModel::hotkeyKeyCodeChanged);
}

// Event flags become Carbon bits; a shortcut without modifiers falls back to Option-Space.
void SettingsModel::setHotkeyModifiers(int modifiers) {
    const int normalized = normalizedModifiers(modifiers);
    // A shortcut without modifiers becomes spaceKeyCode with optionModifier. Each of the two
    // changes may post a reregistration, and each posted call reads the final pair when it runs.
    if (normalized == 0) {
        setHotkeyKeyCode(spaceKeyCode);
        // storeHotkeyModifiers skips normalisation, so optionModifier is stored as it is.
        storeHotkeyModifiers(optionModifier);
        return;
    }
    storeHotkeyModifiers(normalized);
}

void SettingsModel::storeHotkeyModifiers(int modifiers) {
    storeIntegerAndReregister(Key::hotkeyModifiers, m_hotkeyModifiers, modifiers,
                              &SettingsModel::hotkeyModifiersChanged);
}

void SettingsModel::setHoldHotkeyKeyCode(int keyCode) {
    storeIntegerAndReregister(Key::holdHotkeyKeyCode, m_holdHotkeyKeyCode, keyCode,
                              &SettingsModel::holdHotkeyKeyCodeChanged);
}

void SettingsModel::setHoldHotkeyModifiers(int modifiers) {
    storeIntegerAndReregister(Key::holdHotkeyModifiers, m_holdHotkeyModifiers, modifiers,
                              &SettingsModel::holdHotkeyModifiersChanged);
}

void SettingsModel::storeIntegerAndReregister(const QString& key, int& field, int value,
                                              void (SettingsModel::*changed)()) {
    // The store is written on every call, but the signal and the reregistration happen only on a
    // real change; changed points at the matching signal.
    const bool differs = field != value;
    field = value;
    m_userDefaults.setInteger(key, value);
    if (differs) {
        emit(this->*changed)();
        reregisterHotkey();
    }
}

void SettingsModel::setRecordingMode(RecordingMode mode) {
    const bool differs = m_recordingMode != mode;
    m_recordingMode = mode;
    m_userDefaults.setString(Key::recordingMode, rawValue(mode));
    // The mode decides which pair activeHotkeyKeyCode and activeHotkeyModifiers return, so
    // changing it needs a reregistration even though no key changed.
    if (differs) {
        emit recordingModeChanged();
        reregisterHotkey();
    }
}

void SettingsModel::setAppearance(Appearance appearance) {
    const bool differs = m_appearance != appearance;
    m_appearance = appearance;
    m_userDefaults.setString(Key::appearance, rawValue(appearance));
    if (differs)
        emit appearanceChanged();
}

void SettingsModel::setHudPlacement(HUDPlacement placement) {
    const bool differs = m_hudPlacement != placement;
    m_hudPlacement = placement;
    m_userDefaults.setString(Key::hudPlacement, rawValue(placement));
    if (differs)
        emit hudPlacementChanged();
}

void SettingsModel::setOutputMode(OutputMode mode) {
    const bool differs = m_outputMode != mode;
    m_outputMode = mode;
    m_userDefaults.setString(Key::outputMode, rawValue(mode));
    if (differs)
        emit outputModeChanged();
}

void SettingsModel::setTone(Tone tone) {
    const bool differs = m_tone != tone;
    m_tone = tone;
    m_userDefaults.setString(Key::tone, rawValue(tone));
    if (differs)
        emit toneChanged();
}

void SettingsModel::setSavedLanguages(const QList<TargetLanguage>& languages) {
    // The comparison is by order, so the same languages in a new order count as a change.
    const bool differs = m_savedLanguages != languages;
    m_savedLanguages = languages;
    QStringList codes;
    for (TargetLanguage language : languages)
        codes.append(rawValue(language));
    m_userDefaults.setStringList(Key::savedLanguages, codes);
    if (differs)
        emit savedLanguagesChanged();
}

void SettingsModel::setTranscribeInputLanguage(Language language) {
    storeLanguage(Key::transcribeInputLanguage, m_transcribeInputLanguage, language,
                  &SettingsModel::transcribeInputLanguageChanged);
}

void SettingsModel::setCleanupInputLanguage(Language language) {
    storeLanguage(Key::cleanupInputLanguage, m_cleanupInputLanguage, language,
                  &SettingsModel::cleanupInputLanguageChanged);
}

void SettingsModel::setTranslateInputLanguage(Language language) {
    storeLanguage(Key::translateInputLanguage, m_translateInputLanguage, language,
                  &SettingsModel::translateInputLanguageChanged);
}

void SettingsModel::storeLanguage(const QString& key, Language& field, Language value,
                                  void (SettingsModel::*changed)()) {
    const bool differs = field != value;
    field = value;
    // An unset language removes the key, which load reads back as nullopt.
    if (value)
        m_userDefaults.setString(key, rawValue(*value));
    else
        m_userDefaults.remove(key);
    if (differs)
        emit(this->*changed)();
}

void SettingsModel::setTranslateOutputLanguage(TargetLanguage language) {
    const bool differs = m_translateOutputLanguage != language;
    m_translateOutputLanguage = language;
    m_userDefaults.setString(Key::translateOutputLanguage, rawValue(language));
    if (differs)
        emit translateOutputLanguageChanged();
}

void SettingsModel::setShowPasteHints(bool show) {
    const bool differs = m_showPasteHints != show;
    m_showPasteHints = show;
    m_userDefaults.setBoolean(Key::showPasteHints, show);
    if (differs)
        emit showPasteHintsChanged();
}

std::optional<PasteKeys> SettingsModel::pasteKeysFor(const QString& application) const {
    const auto found = m_pasteKeys.constFind(application);
    return found == m_pasteKeys.cend() ? std::nullopt : std::optional(*found);
}

void SettingsModel::setPasteKeys(const QString& application, std::optional<PasteKeys> keys) {
    // An empty application name is ignored; load would skip such an entry anyway, because its '='
    // would sit at index 0.
    if (application.isEmpty())
        return;
    if (keys)
        m_pasteKeys.insert(application, *keys);
    else
        m_pasteKeys.remove(application);
    // Rewrites the whole list in the name=keys form that load splits at the last '='. The signal
    // fires on every call, whether or not anything changed.
    QStringList entries;
    for (auto it = m_pasteKeys.cbegin(); it != m_pasteKeys.cend(); ++it)
        entries << it.key() + u'=' + rawValue(it.value());
    m_userDefaults.setStringList(Key::pasteKeysByApplication, entries);
    emit pasteKeysChanged();
}

// No change signal here: the value is only stored, and read back through its getter.
void SettingsModel::setHideFromClipboardHistory(bool on) {
    m_hideFromClipboardHistory = on;
    m_userDefaults.setBoolean(Key::hideFromClipboardHistory, on);
}

void SettingsModel::setShowLiveWords(bool on) {
    m_showLiveWords = on;
    m_userDefaults.setBoolean(Key::showLiveWords, on);
}

void SettingsModel::setInterfaceLanguage(const QString& code) {
    // An empty code removes the key, so load gives an empty string for it again.
    m_interfaceLanguage = code;
    if (code.isEmpty())
        m_userDefaults.remove(Key::interfaceLanguage);
    else
        m_userDefaults.setString(Key::interfaceLanguage, code);
}

void SettingsModel::setPauseMediaWhileDictating(bool on) {
    m_pauseMediaWhileDictating = on;
    m_userDefaults.setBoolean(Key::pauseMediaWhileDictating, on);
}

void SettingsModel::setSpaceAfterSentences(bool on) {
    m_spaceAfterSentences = on;
    m_userDefaults.setBoolean(Key::spaceAfterSentences, on);
}

void SettingsModel::setRecogniseWhileSpeaking(bool on) {
    m_recogniseWhileSpeaking = on;
    m_userDefaults.setBoolean(Key::recogniseWhileSpeaking, on);
}

void SettingsModel::setMicrophoneSource(const QString& name) {
    const bool differs = m_microphoneSource != name;
    m_microphoneSource = name;
    m_userDefaults.setString(Key::microphoneSource, name);
    if (differs)
        emit microphoneSourceChanged();
}

void SettingsModel::setKeepHistory(bool keep) {
    const bool differs = m_keepHistory != keep;
    m_keepHistory = keep;
    m_userDefaults.setBoolean(Key::keepHistory, keep);
    if (differs)
        emit keepHistoryChanged();
}

void SettingsModel::setOnboardingCompleted(bool completed) {
    m_onboardingCompleted = completed;
    m_userDefaults.setBoolean(Key::onboardingCompleted, completed);
}

void SettingsModel::setApiBaseURLOverride(const QString& text) {
    const bool differs = m_apiBaseURLOverride != text;
    m_apiBaseURLOverride = text;
    m_userDefaults.setString(Key::apiBaseURLOverride, text);
    if (differs)
        emit apiBaseURLOverrideChanged();
}

void SettingsModel::reconcileTranslateOutput() {
    // An empty saved list leaves the output language alone; otherwise an output language missing
    // from the list is replaced by the first saved one.
    if (!m_savedLanguages.isEmpty() && !m_savedLanguages.contains(m_translateOutputLanguage))
        setTranslateOutputLanguage(m_savedLanguages.first());
}

int SettingsModel::activeHotkeyKeyCode() const {
    // Hold mode uses the hold pair and toggle mode the toggle pair.
    return m_recordingMode == RecordingMode::hold ? m_holdHotkeyKeyCode : m_hotkeyKeyCode;
}

int SettingsModel::activeHotkeyModifiers() const {
    return m_recordingMode == RecordingMode::hold ? m_holdHotkeyModifiers : m_hotkeyModifiers;
}

std::optional<QString> SettingsModel::resolvedOverrideError() const {
    const QString trimmed = m_apiBaseURLOverride.trimmed();
    // A blank override is not an error, because the bundle or development URL is used instead.
    if (trimmed.isEmpty() || parsedHttpURL(trimmed))
        return std::nullopt;
    return invalidOverrideMessage;
}

std::optional<QUrl> SettingsModel::validOverrideURL() const {
    const QString trimmed = m_apiBaseURLOverride.trimmed();
    // Whitespace around the text is ignored, and blank text means there is no override.
    return trimmed.isEmpty() ? std::nullopt : parsedHttpURL(trimmed);
}

std::optional<QUrl> SettingsModel::infoPlistBaseURL() const {
    const std::optional<QString> configured = m_bundle.string(BundleInfo::apiBaseURL);
    // A missing or empty bundle value and an invalid URL both give nullopt.
    if (!configured || configured->isEmpty())
        return std::nullopt;
    const QUrl url(*configured, QUrl::StrictMode);
    return url.isValid() ? std::optional(url) : std::nullopt;
}

QUrl SettingsModel::effectiveAPIBaseURL() const {
    // Precedence: a valid override with any trailing /v1 removed, then the bundle's URL, then
    // developmentBaseURL. Only the override has /v1 removed.
    if (const auto override = validOverrideURL())
        return withoutTrailingV1(*override);
    return infoPlistBaseURL().value_or(developmentBaseURL);
}

// Deferred to a later pass of the event loop; reads the active pair only when it runs.
void SettingsModel::reregisterHotkey() {
    // Posting defers the call, so several changes in one pass each post a call, and every call
    // reads the final active pair. Example: setHotkeyModifiers(0) can post twice, and both calls
    // pass spaceKeyCode and optionModifier.
    MainQueue::post(this, [this] {
        // With no onReregisterHotkey set, the posted call does nothing.
        if (onReregisterHotkey)
            onReregisterHotkey(activeHotkeyKeyCode(), activeHotkeyModifiers());
    });
}

} // namespace parlanote
