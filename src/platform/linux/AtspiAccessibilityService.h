#pragma once

#include "core/system/AccessibilityService.h"

namespace parlanote {

// The focused text element through AT-SPI 2: the active window of each application is searched for the
// focused element; text is inserted through its EditableText interface and read back to confirm it.
// Every call waits at most the messaging time-out; an application that does not answer in time is left
// out of the search, and the whole search gives up after a few time-outs' worth of waiting, so a hung
// target cannot hold the main thread.
class AtspiAccessibilityService final : public AccessibilityService {
public:
    static constexpr int maxVisitedElements = 4000;
    // The search for the focused element takes at most this many messaging time-outs.
    static constexpr int searchBudgetInTimeouts = 4;

    bool isEnabled() override;
    bool enable() override;
    std::optional<FocusedElement> focusedElement(double timeoutSeconds) override;
    bool isSelectedTextSettable(const FocusedElement& element) override;
    bool setSelectedText(const FocusedElement& element, const QString& text) override;
    std::optional<QChar> characterBeforeInsertion(const FocusedElement& element) override;

private:
    static bool ensureConnected();
};

} // namespace parlanote
