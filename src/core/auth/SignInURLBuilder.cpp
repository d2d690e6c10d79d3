#include "core/auth/SignInURLBuilder.h"

#include "core/support/BundleInfo.h"
#include "core/support/Workspace.h"

namespace parlanote {

std::optional<QUrl> SignInURLBuilder::url(const BundleInfo& bundle) {
    const std::optional<QString> configured = bundle.string(BundleInfo::webAuthURL);
    if (!configured || configured->isEmpty())
        return std::nullopt;
    const QUrl page(*configured, QUrl::StrictMode);
    return page.isValid() ? std::optional(page) : std::nullopt;
}

void SignInURLBuilder::open(const BundleInfo& bundle, Workspace& workspace) {
    if (const auto page = url(bundle))
        workspace.openURL(*page);
}

std::optional<QUrl> SignInURLBuilder::appendingEmail(const QString& email, const QUrl& url) {
    const QString address = email.trimmed();
    if (address.isEmpty())
        return url;
    if (!url.isValid())
        return std::nullopt;
    // Encode everything but unreserved characters, so that "+" and "&" in an address survive.
    const QString item = QStringLiteral("email=") + QString::fromLatin1(QUrl::toPercentEncoding(address));
    const QString existing = url.query(QUrl::FullyEncoded);
    QUrl result = url;
    result.setQuery(existing.isEmpty() ? item : existing + u'&' + item, QUrl::StrictMode);
    return result;
}

} // namespace parlanote
