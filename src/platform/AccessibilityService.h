#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace parlanote {

// The accessibility interface of the desktop: whether we may use it, and the focused text element of
// whichever application has the keyboard focus. Every call is bounded by the given time-out.
class AccessibilityService {
public:
    struct FocusedElement {
        qint64 processId = 0;         // 0 when unknown
        std::shared_ptr<void> handle; // the platform's element
    };

    virtual ~AccessibilityService() = default;
    // Trusted: the accessibility interface is on and key events can be synthesised.
    virtual bool isTrusted() = 0;
    virtual std::optional<FocusedElement> focusedElement(double timeoutSeconds) = 0;
    virtual bool isSelectedTextSettable(const FocusedElement& element) = 0;
    // Replaces the element's selection with text; true only when the text was read back in place.
    virtual bool setSelectedText(const FocusedElement& element, const QString& text) = 0;
};

} // namespace parlanote
