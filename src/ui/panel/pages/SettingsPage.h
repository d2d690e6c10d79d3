#pragma once

#include "ui/panel/PanelContext.h"

#include <QMap>
#include <QVariantAnimation>
#include <QWidget>

class QLabel;
class QPushButton;

namespace parlanote {

class EnginesSection;
class FieldPill;
class SecondaryButton;
class SegmentedControl;

// The settings page: dictation (shortcut and recording mode, HUD position, paste hints), pasting (the keys
// for each application, clipboard history), general (launch at login, the local cloud's engines, version
// and updates) and account
// (e-mail, log out, delete with confirmation).
class SettingsPage : public QWidget {
    Q_OBJECT

public:
    enum class Tab { dictation, pasting, general, account };

    static QString deleteFailedText() { return tr("Couldn't delete your account. Please try again."); }
    static QString systemDefault() { return tr("System default"); }

    explicit SettingsPage(PanelContext& context, QWidget* parent = nullptr);

    static constexpr int cardHeightDuration = 200; // ms

    void selectTab(Tab tab);
    // The height the card is moving to: the selected tab's content.
    int cardHeightTarget() const;
    QWidget* card() const { return m_card; }
    // The account tab's deletion: confirm, then carry out.
    void requestDelete();
    void confirmDelete();
    void keepAccount();
    bool isConfirmingDelete() const;
    bool isDeleting() const { return m_deleting; }
    QString deleteError() const;
    SecondaryButton* deleteButton() const { return m_confirmDelete; }
    FieldPill* microphonePill() const { return m_microphone; }
    void openMicrophones();
    // The paste keys' choice for an application, as its row shows it.
    FieldPill* pasteKeysPill(const QString& application) const;
    void openPasteKeys(const QString& application);
    // The local cloud's engines (general tab), where the API is the local cloud on this machine.
    EnginesSection* enginesSection() const { return m_engines; }

private:
    QWidget* buildDictationTab();
    QWidget* buildPastingTab();
    void fillPasteKeys();
    QWidget* buildGeneralTab();
    static QString interfaceLanguageLabel(const QString& code);
    void openInterfaceLanguage(FieldPill* pill);
    QWidget* buildAccountTab();
    QCoro::Task<void> runDelete();
    void refreshMicrophone();

    PanelContext& m_context;
    QWidget* m_card;
    QList<QWidget*> m_tabs;
    int m_selected = 0;
    SegmentedControl* m_tabBar = nullptr;
    FieldPill* m_microphone = nullptr;
    QWidget* m_pasteKeys = nullptr;
    QMap<QString, PasteTarget> m_pasteTargets;
    QMap<QString, FieldPill*> m_pasteKeysPills;
    EnginesSection* m_engines = nullptr;
    QWidget* m_confirmation = nullptr;
    SecondaryButton* m_confirmDelete = nullptr;
    QLabel* m_deleteError = nullptr;
    bool m_deleting = false;
    QVariantAnimation m_cardHeight;
};

} // namespace parlanote
