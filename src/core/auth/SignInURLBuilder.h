#pragma once

#include <QUrl>
#include <optional>

namespace parlanote {

class BundleInfo;
class SignInAttempts;
class Workspace;

// Finds and opens the web sign-in page ("WebAuthURL" of the bundle).
class SignInURLBuilder {
public:
    // Nothing when the value is missing, empty or not a URL.
    static std::optional<QUrl> url(const BundleInfo& bundle);
    // Opens the page in the default browser as a new sign-in attempt, with the address when one is given;
    // does nothing without a page.
    static void open(const BundleInfo& bundle, Workspace& workspace, SignInAttempts& attempts,
                     const QString& email = {});
    // The URL with an "email" query item appended (after any existing items); unchanged for a blank
    // address.
    static std::optional<QUrl> appendingEmail(const QString& email, const QUrl& url);
    // The URL with name=value appended, every character but the unreserved ones percent-encoded.
    static std::optional<QUrl> appendingItem(const QString& name, const QString& value, const QUrl& url);
};

} // namespace parlanote
