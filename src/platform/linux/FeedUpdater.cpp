/*
 * Checks an update feed, downloads the newest signed build and replaces the running executable
 * with it. start() launches checkNow(), which refuses to overlap and, after each run, schedules
 * the next one on the clock. check() fetches the feed, picks the newest item above the current
 * version, downloads it, then verifies and saves it on a worker thread. onUpdateReady receives a
 * callback that calls install(), which verifies the saved file again, writes it over the
 * executable and calls relaunch. Lifetime watches let each continuation stop if the updater was
 * destroyed meanwhile, and m_running's token cancels pending transfers.
 */
#include "platform/linux/FeedUpdater.h"

#include "core/support/Detached.h"
#include "core/support/TransportError.h"
#include "core/support/UrlPaths.h"
#include "core/system/HttpTransport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QThread>
#include <QXmlStreamReader>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <openssl/evp.h>
#include <qcoro/qcorofuture.h>

namespace parlanote {

namespace {

// 4 << 20 is a 4 MiB cap on the feed body.
constexpr qint64 maxFeedBytes = qint64(4) << 20;

// Custom deleters, so the OpenSSL objects are freed on every return path of verify().
struct KeyFreer {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct DigestFreer {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// One <item>: the version from the short version string (else the version), the enclosure's address and
// signature, and whether it is critical. Namespaces are not checked, only local names.
std::optional<FeedUpdater::FeedItem> readItem(QXmlStreamReader& xml) {
    FeedUpdater::FeedItem item;
    QString version;
    QString shortVersion;
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == u"enclosure") {
            const QXmlStreamAttributes attributes = xml.attributes();
            item.url = QUrl(attributes.value(QStringLiteral("url")).toString());
            for (const QXmlStreamAttribute& attribute : attributes) {
                // Matched by local name; edSignature is Base64. The version attributes only fill a
                // value that is still empty, while the child elements below overwrite it, so a
                // version element that comes after the enclosure wins.
                if (attribute.name() == u"edSignature")
                    item.signature = QByteArray::fromBase64(attribute.value().toLatin1());
                else if (attribute.name() == u"shortVersionString" && shortVersion.isEmpty())
                    shortVersion = attribute.value().toString();
                else if (attribute.name() == u"version" && version.isEmpty())
                    version = attribute.value().toString();
            }
            // Moves past the enclosure's end tag, so the loop goes on with the next sibling.
            xml.skipCurrentElement();
        } else if (name == u"version") {
            version = xml.readElementText();
        } else if (name == u"shortVersionString") {
            shortVersion = xml.readElementText();
        } else if (name == u"criticalUpdate") {
            item.critical = true;
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    // The short version is preferred. Example: shortVersionString "1.4.2" with version "142" gives
    // 1.4.2.
    item.version = QVersionNumber::fromString(shortVersion.isEmpty() ? version : shortVersion);
    // Items without a parseable version, a valid URL or a signature are dropped. A missing url
    // attribute gives an empty QUrl, which is invalid.
    if (item.version.isNull() || !item.url.isValid() || item.signature.isEmpty())
        return std::nullopt;
    return item;
}

} // namespace

FeedUpdater::FeedUpdater(Config config, HttpTransport& transport, Clock& clock)
    : m_config(std::move(config))
    , m_transport(transport)
    , m_clock(clock) {
    // The default relaunch starts the executable with this run's arguments, minus the program
    // name, and then quits the application.
    relaunch = [](const QString& executable) {
        QProcess::startDetached(executable, QCoreApplication::arguments().mid(1));
        QCoreApplication::quit();
    };
}

FeedUpdater::~FeedUpdater() {
    m_running.cancel();
}

// QSaveFile writes a temporary file in the folder and renames it over the target, so both the file
// and its folder must be writable. A symlink is refused because the rename would replace the link
// rather than its target.
bool FeedUpdater::canReplace(const QString& executable) {
    const QFileInfo file(executable);
    const QFileInfo folder(file.path());
    return file.isFile() && !file.isSymLink() && file.isWritable() && folder.isWritable();
}

std::optional<FeedUpdater::FeedItem> FeedUpdater::newestItem(const QByteArray& feed, const QVersionNumber& current) {
    QXmlStreamReader xml(feed);
    std::optional<FeedItem> newest;
    // Scans every item and keeps the highest version above current. Example: current 1.2 with
    // items 1.3, 1.5 and 1.1 gives 1.5.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"item")
            continue;
        const auto item = readItem(xml);
        if (item && item->version > current && (!newest || item->version > newest->version))
            newest = item;
    }
    // Any XML error discards the whole result, including items already found.
    return xml.hasError() ? std::nullopt : newest;
}

bool FeedUpdater::verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey) {
    // The key is taken as a raw Ed25519 public key; a key of the wrong size gives null here, and
    // verify() returns false.
    std::unique_ptr<EVP_PKEY, KeyFreer> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicKey.constData()),
        std::size_t(publicKey.size())));
    std::unique_ptr<EVP_MD_CTX, DigestFreer> context(EVP_MD_CTX_new());
    // Ed25519 hashes internally, so no digest is named; the whole message goes to the one-shot
    // EVP_DigestVerify.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            std::size_t(signature.size()), reinterpret_cast<const unsigned char*>(data.constData()),
                            std::size_t(data.size())) == 1;
}

void FeedUpdater::start() {
    startDetached(checkNow(), LogCategory::App, QStringLiteral("update_check"));
}

QByteArray FeedUpdater::signedMessage(const QVersionNumber& version, const QByteArray& build) {
    // The message is "parlanote-update", a newline, the version, another newline, and then the raw
    // 32-byte SHA-256 of the build. Because the signature covers the version too, a signed build
    // cannot be offered under a different version number.
    return "parlanote-update\n" + version.toString().toUtf8() + '\n' +
           QCryptographicHash::hash(build, QCryptographicHash::Sha256);
}

QCoro::Task<void> FeedUpdater::checkNow() {
    // A second call while a check is running returns before Done exists, so it schedules nothing
    // extra.
    if (m_checking)
        co_return;
    m_checking = true;
    // Done's destructor runs however the coroutine ends, including by an exception, so the flag is
    // cleared and the next check is scheduled. The watch skips this if the updater is gone.
    struct Done {
        FeedUpdater* self;
        Lifetime::Watch watch;
        ~Done() {
            if (!watch.alive())
                return;
            self->m_checking = false;
            self->scheduleNextCheck();
        }
    } done{this, m_lifetime.watch()};
    co_await check();
}

void FeedUpdater::scheduleNextCheck() {
    // Storing the new handle replaces the previous schedule.
    m_nextCheck = m_clock.schedule(m_config.checkInterval, [this] { start(); });
}

QCoro::Task<void> FeedUpdater::check() {
    const Lifetime::Watch watch = m_lifetime.watch();
    if (!isSecureOrLocal(m_config.feedURL)) {
        m_log.error(QStringLiteral("update_feed_refused reason=not_https"));
        co_return;
    }
    HttpRequest feedRequest{
        .url = m_config.feedURL, .timeout = std::chrono::seconds(30), .maxResponseBytes = maxFeedBytes};
    const HttpResponse feed = co_await m_transport.send(std::move(feedRequest), m_running.token());
    // Each await can outlive the updater; after every await the watch is checked before any member
    // is touched.
    if (!watch.alive())
        co_return;
    if (feed.status != 200) {
        m_log.error(QStringLiteral("update_feed_failed status=%1").arg(feed.status));
        co_return;
    }
    const std::optional<FeedItem> item = newestItem(feed.body, m_config.currentVersion);
    // m_offeredVersion stops later checks from offering the same or an older version again.
    if (!item || item->version <= m_offeredVersion)
        co_return;

    if (!isSecureOrLocal(item->url)) {
        m_log.error(QStringLiteral("update_download_refused reason=not_https"));
        co_return;
    }
    HttpRequest download{
        .url = item->url, .timeout = std::chrono::minutes(5), .maxResponseBytes = m_config.maxDownloadBytes};
    HttpResponse build;
    try {
        build = co_await m_transport.send(std::move(download), m_running.token());
    } catch (const TransportError& error) {
        if (watch.alive())
            m_log.error(QStringLiteral("update_download_failed error=%1").arg(error.code()));
        co_return;
    }
    if (!watch.alive())
        co_return;
    if (build.status != 200) {
        m_log.error(QStringLiteral("update_download_failed status=%1").arg(build.status));
        co_return;
    }
    // Example: downloadDirectory "/cache" with version 1.5 gives "/cache/parlanote-1.5".
    const QString path = m_config.downloadDirectory + QStringLiteral("/parlanote-") + item->version.toString();
    const Stored stored = co_await QtConcurrent::run(verifyAndSave, build.body, *item, m_config.publicKey, path);
    if (!watch.alive())
        co_return;
    if (stored == Stored::signatureInvalid) {
        m_log.error(QStringLiteral("update_signature_invalid version=%1").arg(item->version.toString()));
        co_return;
    }
    if (stored == Stored::failed) {
        m_log.error(QStringLiteral("update_save_failed"));
        co_return;
    }
    // Recorded only after the build has been verified and saved.
    m_offeredVersion = item->version;
    m_log.info(QStringLiteral("update_ready version=%1 critical=%2").arg(item->version.toString()).arg(item->critical));
    if (onUpdateReady)
        onUpdateReady(item->critical, [this, path, verified = *item] { install(path, verified); });
}

// Off the main thread: a build of hundreds of megabytes is hashed and written there.
FeedUpdater::Stored FeedUpdater::verifyAndSave(const QByteArray& build, const FeedItem& item,
                                               const QByteArray& publicKey, const QString& path) {
    if (!verify(signedMessage(item.version, build), item.signature, publicKey))
        return Stored::signatureInvalid;
    // Creates the download directory if it is missing; a failure shows up when the file is opened.
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it on commit, so no partial file is ever
    // left at path.
    if (!file.open(QIODevice::WriteOnly) || file.write(build) != build.size() || !file.commit())
        return Stored::failed;
    return Stored::saved;
}

// The build is verified again as it is read (the cache is only a folder of the user's), replaces the
// executable in one rename, then starts in its place. The reading, hashing and writing run off the main
// thread, which goes on meanwhile while the application runs; at quit no event loop is left to come back
// to, and the install is waited for.
void FeedUpdater::install(const QString& download, const FeedItem& item) {
    QFuture<Installed> replacing = QtConcurrent::run(replaceExecutable, download, item, m_config);
    // A running event loop can resume the coroutine. Without one, for example at quit, the only
    // option is to block until the worker finishes.
    if (QThread::currentThread()->loopLevel() > 0) {
        startDetached(finishInstall(std::move(replacing), item.version), LogCategory::App,
                      QStringLiteral("update_install"));
        return;
    }
    replacing.waitForFinished();
    installed(replacing.result(), item.version);
}

QCoro::Task<void> FeedUpdater::finishInstall(QFuture<Installed> replacing, QVersionNumber version) {
    const Lifetime::Watch watch = m_lifetime.watch();
    const Installed result = co_await replacing;
    if (watch.alive())
        installed(result, version);
}

void FeedUpdater::installed(Installed result, const QVersionNumber& version) {
    switch (result) {
    case Installed::failed:
        m_log.error(QStringLiteral("update_install_failed"));
        return;
    case Installed::signatureInvalid:
        m_log.error(
            QStringLiteral("update_install_refused reason=signature_invalid version=%1").arg(version.toString()));
        return;
    case Installed::installed:
        break;
    }
    m_log.info(QStringLiteral("update_installed"));
    if (relaunch)
        relaunch(m_config.executablePath);
}

FeedUpdater::Installed FeedUpdater::replaceExecutable(const QString& download, const FeedItem& item,
                                                      const Config& config) {
    QFile source(download);
    if (!source.open(QIODevice::ReadOnly))
        return Installed::failed;
    // Reads at most one byte more than the limit. A file larger than the limit is therefore cut
    // short, and its signature check fails.
    const QByteArray build = source.read(config.maxDownloadBytes + 1);
    source.close();
    // Verified again, because the file sat in a folder the user can change between download and
    // install.
    if (!verify(signedMessage(item.version, build), item.signature, config.publicKey)) {
        // A file that fails the check is deleted, so it is not tried again.
        QFile::remove(download);
        return Installed::signatureInvalid;
    }
    QSaveFile target(config.executablePath);
    if (!target.open(QIODevice::WriteOnly))
        return Installed::failed;
    target.write(build);
    // Owner read, write and execute; group and others read and execute.
    target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                          QFileDevice::ExeOther);
    // The commit renames the new file over the executable in one step. On failure the executable
    // is untouched and the download is kept.
    if (!target.commit())
        return Installed::failed;
    QFile::remove(download);
    return Installed::installed;
}

} // namespace parlanote
