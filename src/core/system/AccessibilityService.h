#pragma once

#include <QChar>
#include <QString>
#include <memory>
#include <optional>

namespace parlanote {

// The accessibility interface of the desktop: whether it is switched on, and the focused text element of
// whichever application has the keyboard focus. Every call is bounded by the given time-out.
class AccessibilityService {
public:
    struct FocusedElement {
        qint64 processId = 0;         // 0 when unknown
        std::shared_ptr<void> handle; // the platform's element
        QString role;                 // AT-SPI's role name ("text", "terminal", "password text")
        QString applicationName;      // as the application names itself on the bus
    };

    virtual ~AccessibilityService() = default;
    // On: applications expose their text fields, so text can be inserted directly.
    virtual bool isEnabled() = 0;
    // Switches it on for this session; false when the desktop refused. Only ever on the user's request.
    virtual bool enable() = 0;
    virtual std::optional<FocusedElement> focusedElement(double timeoutSeconds) = 0;
    virtual bool isSelectedTextSettable(const FocusedElement& element) = 0;
    // Replaces the element's selection with text; true only when the text was read back in place.
    virtual bool setSelectedText(const FocusedElement& element, const QString& text) = 0;
    // The character just before where text would go (the caret, or the selection's start); none at the
    // start of the field or when it cannot be read.
    virtual std::optional<QChar> characterBeforeInsertion(const FocusedElement& element) {
        (void)element;
        return std::nullopt;
    }
};

} // namespace parlanote
