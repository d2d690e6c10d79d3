#pragma once

#include "ui/panel/PanelContext.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace parlanote {

class SecondaryButton;
class SegmentedControl;

// The settings page: dictation (shortcut and recording mode, HUD position, paste hints), general
// (launch at login, version and updates) and account (e-mail, log out, delete with confirmation).
class SettingsPage : public QWidget {
    Q_OBJECT

public:
    enum class Tab { dictation, general, account };

    static inline const QString deleteFailedText = QStringLiteral("Couldn't delete your account. Please try again.");

    explicit SettingsPage(PanelContext& context, QWidget* parent = nullptr);

    void selectTab(Tab tab);
    // The account tab's deletion: confirm, then carry out.
    void requestDelete();
    void confirmDelete();
    void keepAccount();
    bool isConfirmingDelete() const;
    bool isDeleting() const { return m_deleting; }
    QString deleteError() const;
    SecondaryButton* deleteButton() const { return m_confirmDelete; }

private:
    QWidget* buildDictationTab();
    QWidget* buildGeneralTab();
    QWidget* buildAccountTab();
    QCoro::Task<void> runDelete();

    PanelContext& m_context;
    QStackedWidget* m_tabs;
    SegmentedControl* m_tabBar = nullptr;
    QWidget* m_confirmation = nullptr;
    SecondaryButton* m_confirmDelete = nullptr;
    QLabel* m_deleteError = nullptr;
    bool m_deleting = false;
};

} // namespace parlanote
