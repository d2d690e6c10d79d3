#pragma once

#include "core/support/CancelToken.h"
#include "core/support/Clock.h"
#include "core/support/Lifetime.h"
#include "core/support/Logger.h"
#include "core/support/ScopedHandle.h"
#include "core/updates/Updater.h"

#include <QFuture>
#include <QUrl>
#include <QVersionNumber>
#include <optional>

namespace parlanote {

class HttpTransport;

// Updates from an appcast feed (RSS items with an enclosure, a version, a short version string, a critical
// flag and an Ed25519 signature): checks at start and then daily, downloads a newer build, verifies it
// against the public key the application was built with, and hands it over. Installing verifies the
// cached file once more, replaces the running single-file executable atomically and relaunches it. Feed
// and builds come over https only (plain http to this machine, for tests and the local cloud).
class FeedUpdater final : public Updater {
public:
    struct Config {
        QUrl feedURL;
        QVersionNumber currentVersion;
        QByteArray publicKey; // 32 raw bytes
        QString executablePath;
        QString downloadDirectory;
        Duration checkInterval = std::chrono::hours(24);
        qint64 maxDownloadBytes = qint64(512) << 20;
    };
    struct FeedItem {
        QVersionNumber version;
        QUrl url;
        QByteArray signature; // raw
        bool critical = false;
    };

    FeedUpdater(Config config, HttpTransport& transport, Clock& clock);
    ~FeedUpdater() override;

    void start() override;
    // Checks the feed now, unless a check is already running.
    QCoro::Task<void> checkNow();
    bool isChecking() const { return m_checking; }

    // Starts the new executable; by default a detached process, then the application quits.
    std::function<void(const QString& executable)> relaunch;

    // Updates are possible only for a single executable file the user may replace.
    static bool canReplace(const QString& executable);
    static std::optional<FeedItem> newestItem(const QByteArray& feed, const QVersionNumber& current);
    static bool verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);
    // What a release's signature covers: "parlanote-update\n", the version as the feed gives it
    // normalised ("1.2.0"), "\n", and the SHA-256 of the file. An old signed build therefore cannot be
    // offered under a newer number.
    static QByteArray signedMessage(const QVersionNumber& version, const QByteArray& build);

private:
    enum class Stored { saved, signatureInvalid, failed };
    enum class Installed { installed, signatureInvalid, failed };
    QCoro::Task<void> check();
    static Stored verifyAndSave(const QByteArray& build, const FeedItem& item, const QByteArray& publicKey,
                                const QString& path);
    void install(const QString& download, const FeedItem& item);
    QCoro::Task<void> finishInstall(QFuture<Installed> replacing, QVersionNumber version);
    void installed(Installed result, const QVersionNumber& version);
    static Installed replaceExecutable(const QString& download, const FeedItem& item, const Config& config);
    void scheduleNextCheck();

    Config m_config;
    HttpTransport& m_transport;
    Clock& m_clock;
    Logger m_log{LogCategory::App};
    ScheduleHandle m_nextCheck;
    QVersionNumber m_offeredVersion;
    bool m_checking = false;
    CancelSource m_running;
    Lifetime m_lifetime;
};

} // namespace parlanote
