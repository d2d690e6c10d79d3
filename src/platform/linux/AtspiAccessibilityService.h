#pragma once

#include "platform/AccessibilityService.h"

namespace parlanote {

class XTestKeySynthesizer;

// The focused text element through AT-SPI 2: the active window of each application is searched for the
// focused element; text is inserted through its EditableText interface and read back to confirm it.
// Trusted when the accessibility bus is on and keys can be synthesised.
class AtspiAccessibilityService final : public AccessibilityService {
public:
    explicit AtspiAccessibilityService(XTestKeySynthesizer& keys);
    ~AtspiAccessibilityService() override;

    bool isTrusted() override;
    std::optional<FocusedElement> focusedElement(double timeoutSeconds) override;
    bool isSelectedTextSettable(const FocusedElement& element) override;
    bool setSelectedText(const FocusedElement& element, const QString& text) override;

private:
    bool ensureConnected();

    XTestKeySynthesizer& m_keys;
    bool m_initialised = false;
};

} // namespace parlanote
