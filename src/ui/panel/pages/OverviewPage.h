#pragma once

#include "core/panel/CompanionPanelState.h"
#include "ui/panel/PanelContext.h"

#include <QWidget>

class QAbstractButton;
class QLabel;
class QPushButton;

namespace parlanote {

class FieldPill;
class PairSidePill;
class SegmentedControl;
class SwapButton;

// The overview: the output mode, its languages (or the translation pair), the tone, the language and
// vocabulary cards, and the footer with the shortcut hint, the version, updates and the settings cog.
class OverviewPage : public QWidget {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void()> onLanguagesCardTapped;
        std::function<void()> onVocabularyCardTapped;
        std::function<void()> onSettingsCogTapped;
        std::function<void()> onEmptyAreaTapped;
        std::function<void()> onRecentCardTapped;
    };

    OverviewPage(PanelContext& context, Callbacks callbacks, QWidget* parent = nullptr);

    // The three mode buttons, the pickers and cards, for tests and the screenshots.
    QAbstractButton* modeButton(int index) const;
    QAbstractButton* inputPill() const;
    QAbstractButton* fromPill() const;
    QAbstractButton* toPill() const;
    QAbstractButton* swapButton() const;
    QAbstractButton* tonePill() const;
    // Opens the drop-down of a pill (none closes it); only one is open at a time.
    void openDropdown(OpenDropdown which);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* buildModeSelector();
    QWidget* buildPickers();
    QWidget* buildCards();
    QWidget* buildFooter();
    void refresh();
    void pickInput(std::optional<int> languageIndex);
    void swap();

    PanelContext& m_context;
    Callbacks m_callbacks;
    SegmentedControl* m_modes = nullptr;
    FieldPill* m_input = nullptr;
    PairSidePill* m_from = nullptr;
    PairSidePill* m_to = nullptr;
    SwapButton* m_swap = nullptr;
    FieldPill* m_tone = nullptr;
    QWidget* m_pair = nullptr;
    QPushButton* m_languagesCard = nullptr;
    QPushButton* m_vocabularyCard = nullptr;
    QPushButton* m_recentCard = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_relaunch = nullptr;
};

} // namespace parlanote
