#pragma once

#include "core/paste/PasteKeys.h"
#include "core/paste/TextPasting.h"
#include "core/system/AccessibilityService.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace parlanote {

class ActiveWindow;
class Clock;
class KeySynthesizer;
class Pasteboard;
class PermissionsManager;
class Workspace;

// Puts the dictated text into the focused text field of another application: directly through the
// accessibility interface when it is on and can confirm the insertion, otherwise through the clipboard and
// the keys that paste in that window (the text then stays on the clipboard). Never into a password field.
// Main thread.
class PasteController final : public TextPasting {
public:
    static constexpr double axMessagingTimeout = 0.15; // seconds
    static constexpr auto pasteboardSettleTime = std::chrono::milliseconds(50);
    // Applications whose direct insertion is not trusted: their text fields accept the text but it does
    // not reliably land where the user sees it.
    static inline const QStringList unreliableInsertBundleIDs{
        QStringLiteral("com.apple.Safari"), QStringLiteral("com.apple.SafariTechnologyPreview"),
        QStringLiteral("firefox"),          QStringLiteral("firefox-esr"),
        QStringLiteral("chromium"),         QStringLiteral("chrome")};

    struct Desktop {
        PermissionsManager& permissions;
        AccessibilityService& accessibility;
        Pasteboard& pasteboard;
        KeySynthesizer& keys;
        ActiveWindow& activeWindow;
        Workspace& workspace;
    };

    PasteController(Desktop desktop, Clock& clock, qint64 ownProcessId);

    QCoro::Task<PasteResult> paste(QString text) override;
    QString manualPasteKeys() const override { return PasteKeysTable::label(m_manualKeys); }

    // The window the last dictation went to, and the last few, newest first, one per application.
    const PasteTarget& lastTarget() const { return m_lastTarget; }
    const QList<PasteTarget>& recentTargets() const { return m_recentTargets; }
    static constexpr int recentTargetsKept = 6;

    // Through the clipboard a finished sentence gets a space after it, so the next dictation does not run
    // into it ("spaceAfterSentences").
    std::function<bool()> spaceAfterSentences = [] { return true; };
    // The keys the user chose for an application; none where the table decides.
    std::function<std::optional<PasteKeys>(const QString& application)> chosenKeys = [](const QString&) {
        return std::nullopt;
    };
    std::function<bool()> hideFromClipboardHistory = [] { return true; };

private:
    std::optional<AccessibilityService::FocusedElement> focusedElement();
    void remember(const PasteTarget& target);
    // element: the caller's, alive until this returns.
    QCoro::Task<PasteTarget> describe(const AccessibilityService::FocusedElement* element);
    PasteResult tryInsertTextViaAccessibility(const AccessibilityService::FocusedElement& element, const QString& text);
    QCoro::Task<bool> putOnClipboard(QString text, PasteKeys keys);

    Desktop m_desktop;
    Clock& m_clock;
    qint64 m_ownProcessId;
    PasteTarget m_lastTarget;
    QList<PasteTarget> m_recentTargets;
    PasteKeys m_manualKeys = PasteKeys::ctrlV;
};

} // namespace parlanote
