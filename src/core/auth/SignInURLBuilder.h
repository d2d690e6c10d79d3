#pragma once

#include <QUrl>
#include <optional>

namespace parlanote {

class BundleInfo;
class Workspace;

// Finds and opens the web sign-in page ("WebAuthURL" of the bundle).
class SignInURLBuilder {
public:
    // Nothing when the value is missing, empty or not a URL.
    static std::optional<QUrl> url(const BundleInfo& bundle);
    // Opens the page in the default browser; does nothing without a page.
    static void open(const BundleInfo& bundle, Workspace& workspace);
    // The URL with an "email" query item appended (after any existing items); unchanged for a blank
    // address.
    static std::optional<QUrl> appendingEmail(const QString& email, const QUrl& url);
};

} // namespace parlanote
