/*
 * Builds the web sign-in page's URL from the bundle and opens it as a new sign-in attempt. url()
 * accepts only a non-empty value that parses in strict mode. open() adds the trimmed address as an
 * "email" query item through appendingItem, passes the URL through LocalSignInSecret::carriedBy
 * and attempts.begin, and the workspace opens whatever begin returns.
 */
#include "core/auth/SignInURLBuilder.h"

#include "core/auth/LocalSignInSecret.h"
#include "core/auth/SignInAttempts.h"
#include "core/system/BundleInfo.h"
#include "core/system/Workspace.h"

namespace parlanote {

std::optional<QUrl> SignInURLBuilder::url(const BundleInfo& bundle) {
    const std::optional<QString> configured = bundle.string(BundleInfo::webAuthURL);
    if (!configured || configured->isEmpty())
        return std::nullopt;
    const QUrl page(*configured, QUrl::StrictMode);
    return page.isValid() ? std::optional(page) : std::nullopt;
}

void SignInURLBuilder::open(const BundleInfo& bundle, Workspace& workspace, SignInAttempts& attempts,
                            const QString& email) {
    const std::optional<QUrl> page = url(bundle);
    if (!page)
        return;
    // If appending the address gives nothing, the bare page is opened instead, so a sign-in can
    // still start.
    const QUrl withEmail = appendingEmail(email, *page).value_or(*page);
    workspace.openURL(attempts.begin(LocalSignInSecret::carriedBy(withEmail)));
}

std::optional<QUrl> SignInURLBuilder::appendingEmail(const QString& email, const QUrl& url) {
    const QString address = email.trimmed();
    if (address.isEmpty())
        return url;
    return appendingItem(QStringLiteral("email"), address, url);
}

std::optional<QUrl> SignInURLBuilder::appendingItem(const QString& name, const QString& value, const QUrl& url) {
    if (!url.isValid())
        return std::nullopt;
    // Encode everything but unreserved characters, so that "+" and "&" in an address survive.
    const QString item = name + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
    const QString existing = url.query(QUrl::FullyEncoded);
    QUrl result = url;
    result.setQuery(existing.isEmpty() ? item : existing + u'&' + item, QUrl::StrictMode);
    return result;
}

} // namespace parlanote
