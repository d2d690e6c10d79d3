#pragma once

#include "core/hud/HUDControlling.h"
#include "core/menubar/MenuBarControlling.h"
#include "core/paste/PasteError.h"
#include "core/paste/TextPasting.h"

#include <QList>
#include <optional>

namespace parlanote::test {

// Records the states the menu bar was told, in order.
class FakeMenuBar final : public MenuBarControlling {
public:
    void setFlowState(const MenuBarFlowState& state) override { states.append(state); }
    QList<MenuBarFlowState> states;
};

class FakeHUD final : public HUDControlling {
public:
    void showSaved() override { ++saved; }
    void showError() override { ++errors; }
    int saved = 0;
    int errors = 0;
};

// Answers each paste with the scripted result or error and records the texts.
class FakeTextPaster final : public TextPasting {
public:
    QCoro::Task<PasteResult> paste(QString text) override {
        texts.append(text);
        if (error)
            throw *error;
        co_return result;
    }
    QString manualPasteKeys() const override { return keys; }
    PasteResult result = PasteResult::directInsert;
    QString keys = QStringLiteral("Ctrl+V");
    std::optional<PasteError> error;
    QStringList texts;
};

} // namespace parlanote::test
