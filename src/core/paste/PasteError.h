#pragma once

#include "core/support/Error.h"

namespace parlanote {

// Why the text could not be placed at all.
class PasteError : public Error {
public:
    enum class Kind { accessibilityNotGranted, clipboardWriteFailed };

    explicit PasteError(Kind kind)
        : m_kind(kind) {}
    static PasteError accessibilityNotGranted() { return PasteError(Kind::accessibilityNotGranted); }
    static PasteError clipboardWriteFailed() { return PasteError(Kind::clipboardWriteFailed); }

    Kind kind() const { return m_kind; }
    QString typeName() const override { return QStringLiteral("PasteError"); }
    QString description() const override {
        return m_kind == Kind::accessibilityNotGranted
                   ? QStringLiteral("Parlanote needs Accessibility access to insert text.")
                   : QStringLiteral("Couldn't put the text on the clipboard.");
    }
    bool operator==(const PasteError& other) const { return m_kind == other.m_kind; }

private:
    Kind m_kind;
};

} // namespace parlanote
