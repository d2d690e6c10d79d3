#pragma once

#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

namespace parlanote {

class AccountStore;
class LoginItemService;
class SettingsModel;
class UpdateController;
class VocabularyStore;

// What the panel's pages read and change: the settings, the vocabulary, the account, updates and the
// login item. Pages keep no data of their own.
struct PanelContext {
    SettingsModel& settings;
    VocabularyStore& vocabulary;
    AccountStore& account;
    UpdateController* updates = nullptr;
    QString version;
    std::function<bool()> launchAtLogin;
    std::function<void(bool)> setLaunchAtLogin;
    std::function<void()> openSignInPage;
    std::function<QCoro::Task<void>()> logOut;
    std::function<QCoro::Task<void>()> deleteAccount;
};

// Launch at login through the desktop's login item: the settings page's switch reads and sets it.
void bindLoginItem(PanelContext& context, LoginItemService& loginItem);

} // namespace parlanote
