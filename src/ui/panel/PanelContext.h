#pragma once

#include "core/paste/PasteKeys.h"

#include <QList>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

namespace parlanote {

class AccountStore;
class BundleInfo;
class DictationHistory;
class EngineSettingsService;
class LoginItemService;
class MicrophoneList;
class NotificationCenter;
class PermissionsManager;
class SignInAttempts;
class SettingsModel;
class UpdateController;
class VocabularyStore;
class Workspace;

// What the panel's pages read and change: the settings, the vocabulary, the account, updates and the
// login item, and for the sign-in and first-run screens the bundle, the desktop and the permissions.
// Pages keep no data of their own.
struct PanelContext {
    SettingsModel& settings;
    VocabularyStore& vocabulary;
    AccountStore& account;
    NotificationCenter& notifications;
    UpdateController* updates = nullptr;
    QString version;
    // The kind of desktop and how the shortcut reaches Parlanote there, for the About section.
    std::function<QString()> desktopLine;
    // The shortcut in the desktop's words where the desktop chose it (a Wayland portal); empty shows the
    // stored one.
    std::function<QString()> desktopShortcut;
    std::function<bool()> launchAtLogin;
    std::function<void(bool)> setLaunchAtLogin;
    std::function<QCoro::Task<void>()> logOut;
    std::function<QCoro::Task<void>()> deleteAccount;
    const BundleInfo* bundle = nullptr;
    Workspace* workspace = nullptr;
    SignInAttempts* signInAttempts = nullptr;
    PermissionsManager* permissions = nullptr;
    // The recent dictations, and trying a failed one again (false when it could not start).
    DictationHistory* history = nullptr;
    std::function<bool(const QString&)> retryDictation;
    // The capture devices the settings page offers.
    MicrophoneList* microphones = nullptr;
    // The local cloud's engines; none unless the API is the local cloud on this machine.
    EngineSettingsService* engines = nullptr;
    // The windows dictations went to lately, newest first, for their paste keys.
    std::function<QList<PasteTarget>()> recentPasteTargets = [] { return QList<PasteTarget>(); };
};

// Launch at login through the desktop's login item: the settings page's switch reads and sets it.
void bindLoginItem(PanelContext& context, LoginItemService& loginItem);

} // namespace parlanote
