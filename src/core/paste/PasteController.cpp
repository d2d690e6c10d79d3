#include "core/paste/PasteController.h"

#include "core/paste/DictationSpacing.h"
#include "core/paste/PasteError.h"
#include "core/paste/PermissionsManager.h"
#include "core/support/Clock.h"
#include "core/system/AccessibilityService.h"
#include "core/system/KeySynthesizer.h"
#include "core/system/Pasteboard.h"
#include "core/system/Workspace.h"

namespace parlanote {

PasteController::PasteController(PermissionsManager& permissions, AccessibilityService& accessibility,
                                 Pasteboard& pasteboard, KeySynthesizer& keys, Workspace& workspace, Clock& clock,
                                 qint64 ownProcessId)
    : m_permissions(permissions)
    , m_accessibility(accessibility)
    , m_pasteboard(pasteboard)
    , m_keys(keys)
    , m_workspace(workspace)
    , m_clock(clock)
    , m_ownProcessId(ownProcessId) {}

// Whatever happens, a dictation is never lost: when the text cannot be delivered it is still left on the
// clipboard before the error is reported.
QCoro::Task<PasteResult> PasteController::paste(QString text) {
    m_permissions.checkAccessibility();
    // The accessibility bus needs no key delivery: where keys cannot be sent (a Wayland session), the
    // text still lands directly in the fields that take it.
    const PasteResult result = tryInsertTextViaAccessibility(text);
    if (result == PasteResult::directInsert)
        co_return result;
    if (!m_permissions.accessibilityGranted()) {
        const bool onClipboard = co_await m_pasteboard.setText(text);
        throw PasteError::accessibilityNotGranted(onClipboard);
    }
    const QString pasted = spaceAfterSentences() ? DictationSpacing::withSpaceAfterSentence(text) : text;
    if (!co_await m_pasteboard.setText(pasted))
        throw PasteError::clipboardWriteFailed();
    // Lets the target application see the new clipboard content before the chord arrives.
    co_await m_clock.sleep(pasteboardSettleTime);
    if (!m_keys.pasteChord())
        throw PasteError::pasteChordFailed();
    co_return result;
}

PasteResult PasteController::tryInsertTextViaAccessibility(const QString& text) {
    // With the accessibility bus off no application exposes its fields: there is nothing to look for.
    if (!m_permissions.directInsertionAvailable())
        return PasteResult::noFocusedElement;
    const auto element = m_accessibility.focusedElement(axMessagingTimeout);
    if (!element)
        return PasteResult::noFocusedElement;
    if (element->processId >= 1 && element->processId == m_ownProcessId)
        return PasteResult::noFocusedElement; // never into ourselves
    if (!m_accessibility.isSelectedTextSettable(*element))
        return PasteResult::clipboard;
    if (element->processId >= 1 &&
        unreliableInsertBundleIDs.contains(m_workspace.applicationIdentity(element->processId)))
        return PasteResult::clipboardUnverified;
    const QString spaced = DictationSpacing::joined(text, m_accessibility.characterBeforeInsertion(*element));
    return m_accessibility.setSelectedText(*element, spaced) ? PasteResult::directInsert : PasteResult::clipboard;
}

} // namespace parlanote
