#pragma once

#include "core/support/Error.h"

#include <QCoreApplication>

namespace parlanote {

// Why the text could not be placed in the focused application. Even then it is usually on the clipboard
// (textOnClipboard), so the user can paste it by hand; only a refused clipboard write leaves it nowhere.
class PasteError : public Error {
public:
    // pasteChordFailed: the text is on the clipboard, but the keys that paste it could not be sent.
    // passwordField: the focus is in a password field, where a dictation never goes by itself.
    enum class Kind { accessibilityNotGranted, clipboardWriteFailed, pasteChordFailed, passwordField };

    explicit PasteError(Kind kind, bool textOnClipboard = false)
        : m_kind(kind)
        , m_textOnClipboard(textOnClipboard) {}
    static PasteError accessibilityNotGranted(bool textOnClipboard = false) {
        return PasteError(Kind::accessibilityNotGranted, textOnClipboard);
    }
    static PasteError clipboardWriteFailed(bool textOnClipboard = false) {
        return PasteError(Kind::clipboardWriteFailed, textOnClipboard);
    }
    static PasteError pasteChordFailed() { return PasteError(Kind::pasteChordFailed, true); }
    static PasteError passwordField(bool textOnClipboard) { return PasteError(Kind::passwordField, textOnClipboard); }

    Kind kind() const { return m_kind; }
    bool textOnClipboard() const { return m_textOnClipboard; }
    QString typeName() const override { return QStringLiteral("PasteError"); }
    QString description() const override {
        switch (m_kind) {
        case Kind::accessibilityNotGranted:
            return QCoreApplication::translate("parlanote::PasteError",
                                               "Parlanote needs Accessibility access to insert text.");
        case Kind::clipboardWriteFailed:
            return QCoreApplication::translate("parlanote::PasteError", "Couldn't put the text on the clipboard.");
        case Kind::pasteChordFailed:
            return QCoreApplication::translate("parlanote::PasteError",
                                               "Couldn't paste the text; it is on the clipboard.");
        case Kind::passwordField:
            return QCoreApplication::translate("parlanote::PasteError", "Not typed into a password field.");
        }
        return {};
    }
    bool operator==(const PasteError& other) const {
        return m_kind == other.m_kind && m_textOnClipboard == other.m_textOnClipboard;
    }

private:
    Kind m_kind;
    bool m_textOnClipboard;
};

} // namespace parlanote
