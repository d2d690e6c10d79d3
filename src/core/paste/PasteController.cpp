#include "core/paste/PasteController.h"

#include "core/paste/DictationSpacing.h"
#include "core/paste/PasteError.h"
#include "core/paste/PermissionsManager.h"
#include "core/support/Clock.h"
#include "core/support/Logger.h"
#include "core/system/ActiveWindow.h"
#include "core/system/KeySynthesizer.h"
#include "core/system/Pasteboard.h"
#include "core/system/Workspace.h"

namespace parlanote {

PasteController::PasteController(Desktop desktop, Clock& clock, qint64 ownProcessId)
    : m_desktop(desktop)
    , m_clock(clock)
    , m_ownProcessId(ownProcessId) {}

// Whatever happens, a dictation is never lost: when the text cannot be delivered it is still left on the
// clipboard before the error is reported.
QCoro::Task<PasteResult> PasteController::paste(QString text) {
    m_desktop.permissions.checkAccessibility();
    const auto element = focusedElement();
    const PasteTarget target = co_await describe(element ? &*element : nullptr);
    const PasteKeys keys = chosenKeys(target.applicationId()).value_or(PasteKeysTable::keysFor(target));
    // Typing aside, the notice names the keys that paste there by hand.
    m_manualKeys = keys == PasteKeys::typeText ? PasteKeysTable::keysFor(target) : keys;
    m_lastTarget = target;
    remember(target);
    Logger(LogCategory::Flow)
        .info(QStringLiteral("paste_target application=%1 role=%2 keys=%3")
                  .arg(target.applicationId().isEmpty() ? QStringLiteral("-") : target.applicationId(),
                       target.role.isEmpty() ? QStringLiteral("-") : QString(target.role).replace(u' ', u'_'),
                       rawValue(keys)));
    if (target.isPasswordField()) {
        const bool onClipboard = co_await putOnClipboard(text, PasteKeys::ctrlV);
        throw PasteError::passwordField(onClipboard);
    }
    // A terminal's accessible text is its screen, not its input: the text is pasted there.
    const bool terminal = m_manualKeys != PasteKeys::ctrlV;
    // The accessibility bus needs no key delivery: where keys cannot be sent (a Wayland session), the
    // text still lands directly in the fields that take it.
    PasteResult result = PasteResult::noFocusedElement;
    if (element)
        result = terminal ? PasteResult::clipboard : tryInsertTextViaAccessibility(*element, text);
    if (result == PasteResult::directInsert)
        co_return result;
    if (!m_desktop.permissions.accessibilityGranted()) {
        const bool onClipboard = co_await putOnClipboard(text, keys);
        throw PasteError::accessibilityNotGranted(onClipboard);
    }
    const QString pasted = spaceAfterSentences() ? DictationSpacing::withSpaceAfterSentence(text) : text;
    if (!co_await putOnClipboard(pasted, keys))
        throw PasteError::clipboardWriteFailed();
    // Lets the target application see the new clipboard content before the keys arrive.
    co_await m_clock.sleep(pasteboardSettleTime);
    const bool sent = keys == PasteKeys::typeText ? m_desktop.keys.typeText(pasted) : m_desktop.keys.pasteChord(keys);
    if (!sent)
        throw PasteError::pasteChordFailed();
    co_return result;
}

// Only in memory: which applications the user dictates into is theirs.
void PasteController::remember(const PasteTarget& target) {
    if (target.applicationId().isEmpty())
        return;
    m_recentTargets.removeIf([&](const PasteTarget& known) { return known.applicationId() == target.applicationId(); });
    m_recentTargets.prepend(target);
    if (m_recentTargets.size() > recentTargetsKept)
        m_recentTargets.removeLast();
}

// With the accessibility bus off no application exposes its fields: there is nothing to look for.
std::optional<AccessibilityService::FocusedElement> PasteController::focusedElement() {
    if (!m_desktop.permissions.directInsertionAvailable())
        return std::nullopt;
    auto element = m_desktop.accessibility.focusedElement(axMessagingTimeout);
    if (element && element->processId >= 1 && element->processId == m_ownProcessId)
        return std::nullopt; // never into ourselves
    return element;
}

// The window system names the window; where it does not (GNOME, KDE on Wayland), the accessibility bus
// names the focused element's application.
QCoro::Task<PasteTarget> PasteController::describe(const AccessibilityService::FocusedElement* element) {
    ActiveWindow::Identity window = co_await m_desktop.activeWindow.identify();
    if (element && window.names.isEmpty()) {
        window.processId = element->processId;
        window.addName(element->applicationName);
        window.addName(m_desktop.workspace.applicationIdentity(element->processId));
    }
    co_return PasteTarget{window.names, window.processId, element ? element->role : QString()};
}

PasteResult PasteController::tryInsertTextViaAccessibility(const AccessibilityService::FocusedElement& element,
                                                           const QString& text) {
    AccessibilityService& accessibility = m_desktop.accessibility;
    if (!accessibility.isSelectedTextSettable(element))
        return PasteResult::clipboard;
    if (element.processId >= 1 &&
        unreliableInsertBundleIDs.contains(m_desktop.workspace.applicationIdentity(element.processId)))
        return PasteResult::clipboardUnverified;
    const QString spaced = DictationSpacing::joined(text, accessibility.characterBeforeInsertion(element));
    return accessibility.setSelectedText(element, spaced) ? PasteResult::directInsert : PasteResult::clipboard;
}

// Shift+Insert pastes the primary selection: the text goes there too.
QCoro::Task<bool> PasteController::putOnClipboard(QString text, PasteKeys keys) {
    Pasteboard::Options options{.primarySelection = PasteKeysTable::pastesPrimarySelection(keys),
                                .hiddenFromHistory = hideFromClipboardHistory()};
    const bool set = co_await m_desktop.pasteboard.setText(std::move(text), options);
    co_return set;
}

} // namespace parlanote
