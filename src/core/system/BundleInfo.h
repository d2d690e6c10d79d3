#pragma once

#include <QString>
#include <optional>

namespace parlanote {

// Deployment values fixed when the application was built (the bundle's information dictionary).
class BundleInfo {
public:
    static inline const QString apiBaseURL = QStringLiteral("APIBaseURL");
    static inline const QString supabaseURL = QStringLiteral("SupabaseURL");
    static inline const QString supabaseAnonKey = QStringLiteral("SupabaseAnonKey");
    static inline const QString webAuthURL = QStringLiteral("WebAuthURL");
    static inline const QString updateFeedURL = QStringLiteral("SUFeedURL");
    static inline const QString shortVersion = QStringLiteral("CFBundleShortVersionString");
    // The Ed25519 public key (base64) that update downloads must be signed with.
    static inline const QString updatePublicKey = QStringLiteral("SUPublicEDKey");
    // "YES" when a package manager installed this build and brings its updates.
    static inline const QString updatesByPackageManager = QStringLiteral("PNUpdatesByPackageManager");

    virtual ~BundleInfo() = default;
    // Absent when the key is not configured at all; a configured value may be empty.
    virtual std::optional<QString> string(const QString& key) const = 0;
};

} // namespace parlanote
