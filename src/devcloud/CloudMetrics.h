#pragma once

#include <QList>
#include <QString>
#include <array>
#include <map>
#include <mutex>

namespace parlanote::devcloud {

// What an instance tells Prometheus at /metrics: the requests it answered by route, method and status,
// how long they took (a histogram per route), and gauges read when scraped. Routes are the API's, with
// a session's id as ":id", and methods the usual ones; anything else counts as "other", so that no
// caller can add labels or put text into them. Thread-safe.
class CloudMetrics {
public:
    struct Gauge {
        QString name; // "parlanote_open_streams"
        QString help;
        double value = 0;
    };
    static constexpr std::array<double, 11> buckets{0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};

    void served(const QString& method, const QString& path, int status, double seconds);
    // Prometheus' text format (version 0.0.4).
    QString exposition(const QList<Gauge>& gauges) const;

    static QString routeOf(const QString& path);

private:
    struct Latency {
        std::array<quint64, buckets.size()> counts{};
        quint64 count = 0;
        double sum = 0;
    };
    mutable std::mutex m_mutex;
    std::map<std::tuple<QString, QString, int>, quint64> m_requests; // route, method, status
    std::map<QString, Latency> m_latency;                            // route
};

} // namespace parlanote::devcloud
