#pragma once

#include "core/paste/TextPasting.h"

#include <QStringList>
#include <functional>

namespace parlanote {

class AccessibilityService;
class Clock;
class KeySynthesizer;
class Pasteboard;
class PermissionsManager;
class Workspace;

// Puts the dictated text into the focused text field of another application: directly through the
// accessibility interface when it is on and can confirm the insertion, otherwise through the clipboard and
// a synthesised paste chord (the text then stays on the clipboard). Main thread.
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

    PasteController(PermissionsManager& permissions, AccessibilityService& accessibility, Pasteboard& pasteboard,
                    KeySynthesizer& keys, Workspace& workspace, Clock& clock, qint64 ownProcessId);

    QCoro::Task<PasteResult> paste(QString text) override;
    PasteResult tryInsertTextViaAccessibility(const QString& text);

    // Through the clipboard a finished sentence gets a space after it, so the next dictation does not run
    // into it ("spaceAfterSentences").
    std::function<bool()> spaceAfterSentences = [] { return true; };

private:
    PermissionsManager& m_permissions;
    AccessibilityService& m_accessibility;
    Pasteboard& m_pasteboard;
    KeySynthesizer& m_keys;
    Workspace& m_workspace;
    Clock& m_clock;
    qint64 m_ownProcessId;
};

} // namespace parlanote
