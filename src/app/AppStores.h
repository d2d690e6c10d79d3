#pragma once

#include "core/account/AccountStore.h"
#include "core/settings/SettingsModel.h"
#include "core/support/NotificationCenter.h"
#include "core/vocabulary/VocabularyStore.h"

namespace parlanote {

// The state that every part of the application reads: the settings, the vocabulary, the signed-in
// address, and the notifications between parts that do not know each other. One of each, made at start
// and handed to whoever needs them. Main thread.
struct AppStores {
    AppStores(UserDefaults& defaults, const BundleInfo& bundle)
        : settings(defaults, bundle)
        , vocabulary(defaults) {}

    NotificationCenter notifications;
    AccountStore account;
    SettingsModel settings;
    VocabularyStore vocabulary;
};

} // namespace parlanote
