/*
 * Value type for the menu bar's dictation state. The constructor is private, so it can only be
 * built through the named factories. Every kind except error carries an empty operation.
 */
#pragma once

#include <QString>

namespace parlanote {

// The dictation state the menu bar item shows. error carries the name of the failed operation.
class MenuBarFlowState {
public:
    enum class Kind { idle, recording, processing, error, accessibilityNeeded };

    static MenuBarFlowState idle() { return MenuBarFlowState(Kind::idle); }
    static MenuBarFlowState recording() { return MenuBarFlowState(Kind::recording); }
    static MenuBarFlowState processing() { return MenuBarFlowState(Kind::processing); }
    static MenuBarFlowState error(QString operation) { return MenuBarFlowState(Kind::error, std::move(operation)); }
    static MenuBarFlowState accessibilityNeeded() { return MenuBarFlowState(Kind::accessibilityNeeded); }

    Kind kind() const { return m_kind; }
    const QString& operation() const { return m_operation; }
    // The defaulted comparison checks both kind and operation, so two error states with different
    // operations are unequal.
    bool operator==(const MenuBarFlowState&) const = default;

private:
    // The empty default is what the non-error factories rely on.
    explicit MenuBarFlowState(Kind kind, QString operation = {})
        : m_kind(kind)
        , m_operation(std::move(operation)) {}

    Kind m_kind;
    QString m_operation;
};

} // namespace parlanote
