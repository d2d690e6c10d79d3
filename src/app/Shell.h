#pragma once

#include <QObject>
#include <QRect>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace parlanote {

class AccountModule;
class CompanionPanelController;
class CompanionPanelStateRouter;
class DictationModule;
class DictationOverlays;
class InfoIslandController;
class LoginItemService;
class MenuBarController;
class MicrophoneList;
class RecordingHUDController;
class UpdateController;
struct AppStores;
struct PanelContext;
struct PlatformServices;

// What the user sees of Parlanote: the tray icon and its menu, the companion panel and its pages, and the
// overlays of a dictation (the recording HUD and the notices). Main thread.
class Shell : public QObject {
    Q_OBJECT

public:
    Shell(PlatformServices& platform, AppStores& stores, AccountModule& account, DictationModule& dictation,
          UpdateController& updates, LoginItemService& loginItem);
    ~Shell() override;

    MenuBarController& tray() { return *m_tray; }
    CompanionPanelController& panel() { return *m_panel; }
    // Made with the dictation pipeline.
    RecordingHUDController* hud() const { return m_hud.get(); }
    DictationOverlays* overlays() const { return m_overlays.get(); }
    void buildOverlays();

    // Opens the panel on what is true now unless it is open: a start from the application menu while
    // running, and the first start where no tray shows the icon.
    void reopen();
    // Shows the panel on the page of the moment (after a sign-out, or where a permission is missing).
    void showPanel();
    void showNotice(const QString& title, const QString& message);

private:
    void buildTray();
    void buildPanel(UpdateController& updates, LoginItemService& loginItem);
    void followAppearance();
    void applyAppearance();
    std::optional<QRect> trayIconGeometry() const;
    QString desktopLine() const;
    bool retryFromPanel(const QString& id);
    QCoro::Task<void> retryOnceTheFocusLeft(QString id);

    PlatformServices& m_platform;
    AppStores& m_stores;
    AccountModule& m_account;
    DictationModule& m_dictation;
    std::unique_ptr<MenuBarController> m_tray;
    std::unique_ptr<MicrophoneList> m_microphones;
    std::unique_ptr<PanelContext> m_panelContext;
    std::unique_ptr<CompanionPanelStateRouter> m_panelRouter;
    std::unique_ptr<CompanionPanelController> m_panel;
    std::unique_ptr<RecordingHUDController> m_hud;
    std::unique_ptr<InfoIslandController> m_infoIsland;
    std::unique_ptr<DictationOverlays> m_overlays;
};

} // namespace parlanote
