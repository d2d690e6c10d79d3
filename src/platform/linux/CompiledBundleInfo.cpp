/*
 * Maps each bundle key to the value compiled into the build, and returns nothing for a key it does
 * not know.
 */
#include "platform/linux/CompiledBundleInfo.h"

#include "platform/linux/BundleValues.h"

#include <QHash>

namespace parlanote {

std::optional<QString> CompiledBundleInfo::string(const QString& key) const {
    // A function-local static, so the table is built once on the first call. The one boolean is
    // stored as "YES" or "NO" because every value here is a string.
    static const QHash<QString, QString> values{
        {apiBaseURL, QString::fromUtf8(bundle::apiBaseURL)},
        {supabaseURL, QString::fromUtf8(bundle::supabaseURL)},
        {supabaseAnonKey, QString::fromUtf8(bundle::supabaseAnonKey)},
        {webAuthURL, QString::fromUtf8(bundle::webAuthURL)},
        {updateFeedURL, QString::fromUtf8(bundle::updateFeedURL)},
        {shortVersion, QString::fromUtf8(bundle::shortVersion)},
        {updatePublicKey, QString::fromUtf8(bundle::updatePublicKey)},
        {updatesByPackageManager, bundle::updatesByPackageManager ? QStringLiteral("YES") : QStringLiteral("NO")},
    };
    const auto it = values.constFind(key);
    return it == values.cend() ? std::nullopt : std::optional(*it);
}

} // namespace parlanote
