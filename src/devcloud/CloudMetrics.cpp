/*
 * Counts answered requests and their latencies under one mutex and writes them in Prometheus' text
 * format. served reduces the path to a known route and the method to a known verb before counting,
 * so label values come only from fixed lists. exposition reads both maps and adds the gauges it is
 * given.
 */
#include "devcloud/CloudMetrics.h"

#include <QRegularExpression>

namespace parlanote::devcloud {

namespace {

// These are the only route labels besides "other"; a session path matches one only after its id is
// replaced by :id.
const QStringList knownRoutes{QStringLiteral("/auth/v1/token"),
                              QStringLiteral("/auth/v1/logout"),
                              QStringLiteral("/signin"),
                              QStringLiteral("/v1/me"),
                              QStringLiteral("/v1/transcribe"),
                              QStringLiteral("/v1/audio/transcriptions"),
                              QStringLiteral("/v1/models"),
                              QStringLiteral("/v1/transcribe/sessions"),
                              QStringLiteral("/v1/transcribe/sessions/:id/audio"),
                              QStringLiteral("/v1/transcribe/sessions/:id/finish"),
                              QStringLiteral("/v1/transcribe/sessions/:id"),
                              QStringLiteral("/v1/process"),
                              QStringLiteral("/v1/vocabulary/expand"),
                              QStringLiteral("/_engines"),
                              QStringLiteral("/_engines/test"),
                              QStringLiteral("/healthz"),
                              QStringLiteral("/readyz"),
                              QStringLiteral("/metrics")};

// Writes up to twelve significant digits without trailing zeros, so 0.005 stays 0.005 and 1 is
// written 1.
QString number(double value) {
    return QString::number(value, 'g', 12);
}

} // namespace

QString CloudMetrics::routeOf(const QString& path) {
    // Only lowercase hex UUIDs match: /v1/transcribe/sessions/<uuid>/finish becomes
    // /v1/transcribe/sessions/:id/finish. Any result not in knownRoutes counts as other.
    static const QRegularExpression id(QStringLiteral("/[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
    QString route = path;
    route.replace(id, QStringLiteral("/:id"));
    return knownRoutes.contains(route) ? route : QStringLiteral("other");
}

void CloudMetrics::served(const QString& method, const QString& path, int status, double seconds) {
    static const QStringList methods{QStringLiteral("GET"),    QStringLiteral("POST"), QStringLiteral("PUT"),
                                     QStringLiteral("DELETE"), QStringLiteral("HEAD"), QStringLiteral("OPTIONS"),
                                     QStringLiteral("PATCH")};
    const QString route = routeOf(path);
    const QString verb = methods.contains(method) ? method : QStringLiteral("other");
    // The labels are worked out before the lock, which guards only the two maps.
    std::lock_guard lock(m_mutex);
    ++m_requests[{route, verb, status}];
    Latency& latency = m_latency[route];
    // Buckets are cumulative: a request of 0.03 seconds counts in every bound from 0.05 up, 8 of
    // the 11.
    for (std::size_t bucket = 0; bucket < buckets.size(); ++bucket)
        if (seconds <= buckets[bucket])
            ++latency.counts[bucket];
    ++latency.count;
    latency.sum += seconds;
}

QString CloudMetrics::exposition(const QList<Gauge>& gauges) const {
    QString text;
    std::lock_guard lock(m_mutex);
    text += QStringLiteral("# HELP parlanote_http_requests_total Requests answered, by route, method and status.\n"
                           "# TYPE parlanote_http_requests_total counter\n");
    // std::map keeps keys sorted, so lines come out ordered by route, method and status. arg fills
    // %1 and %2, then status fills %3 and count fills %4.
    for (const auto& [key, count] : m_requests) {
        const auto& [route, method, status] = key;
        text += QStringLiteral("parlanote_http_requests_total{route=\"%1\",method=\"%2\",status=\"%3\"} %4\n")
                    .arg(route, method)
                    .arg(status)
                    .arg(count);
    }
    text += QStringLiteral("# HELP parlanote_http_request_duration_seconds Time to answer a request, by route.\n"
                           "# TYPE parlanote_http_request_duration_seconds histogram\n");
    for (const auto& [route, latency] : m_latency) {
        // Each route's counts are already cumulative, so every bucket is written as counted.
        for (std::size_t bucket = 0; bucket < buckets.size(); ++bucket)
            text += QStringLiteral("parlanote_http_request_duration_seconds_bucket{route=\"%1\",le=\"%2\"} %3\n")
                        .arg(route, number(buckets[bucket]))
                        .arg(latency.counts[bucket]);
        // The +Inf bucket equals the total count, so %2 serves both lines, and %1 names the route
        // in all three.
        text += QStringLiteral("parlanote_http_request_duration_seconds_bucket{route=\"%1\",le=\"+Inf\"} %2\n"
                               "parlanote_http_request_duration_seconds_sum{route=\"%1\"} %3\n"
                               "parlanote_http_request_duration_seconds_count{route=\"%1\"} %2\n")
                    .arg(route)
                    .arg(latency.count)
                    .arg(number(latency.sum));
    }
    // Gauges are not stored; each is written with its own HELP and TYPE lines from the values the
    // caller passes.
    for (const Gauge& gauge : gauges)
        text +=
            QStringLiteral("# HELP %1 %2\n# TYPE %1 gauge\n%1 %3\n").arg(gauge.name, gauge.help, number(gauge.value));
    return text;
}

} // namespace parlanote::devcloud
