#pragma once

#include "core/panel/CompanionPanelState.h"
#include "ui/panel/PanelContext.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace parlanote {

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
    };

    OverviewPage(PanelContext& context, Callbacks callbacks, QWidget* parent = nullptr);

    // The three mode buttons, the pickers and cards, for tests and the screenshots.
    QPushButton* modeButton(int index) const { return m_modes[index]; }
    QPushButton* inputPill() const { return m_input; }
    QPushButton* fromPill() const { return m_from; }
    QPushButton* toPill() const { return m_to; }
    QPushButton* swapButton() const { return m_swap; }
    QPushButton* tonePill() const { return m_tone; }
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
    QList<QPushButton*> m_modes;
    QPushButton* m_input = nullptr;
    QPushButton* m_from = nullptr;
    QPushButton* m_to = nullptr;
    QPushButton* m_swap = nullptr;
    QPushButton* m_tone = nullptr;
    QWidget* m_pair = nullptr;
    QPushButton* m_languagesCard = nullptr;
    QPushButton* m_vocabularyCard = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_relaunch = nullptr;
    int m_swapRotation = 0;
};

} // namespace parlanote
