#pragma once

#include <QString>
#include <QUrl>
#include <QUuid>
#include <libpq-fe.h>
#include <stdexcept>

namespace parlanote::test {

// A fresh, empty database for one local cloud: SQLite in memory, or, when the tests run against
// PostgreSQL (scripts/with-postgres sets PARLANOTE_TEST_DATABASE), a new database in that cluster,
// dropped again when it goes.
class TestDatabase {
public:
    TestDatabase() {
        const QString cluster = qEnvironmentVariable("PARLANOTE_TEST_DATABASE");
        if (cluster.isEmpty()) {
            m_address = QStringLiteral(":memory:");
            return;
        }
        m_cluster = cluster;
        m_name = QStringLiteral("test_") + QUuid::createUuid().toString(QUuid::Id128);
        administer(QStringLiteral("CREATE DATABASE ") + m_name);
        QUrl address(cluster);
        address.setPath(u'/' + m_name);
        m_address = address.toString();
    }
    ~TestDatabase() {
        if (!m_name.isEmpty())
            administer(QStringLiteral("DROP DATABASE IF EXISTS ") + m_name + QStringLiteral(" WITH (FORCE)"));
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // What the local cloud is given as its database.
    const QString& address() const { return m_address; }
    static bool isPostgres() { return !qEnvironmentVariableIsEmpty("PARLANOTE_TEST_DATABASE"); }

private:
    // On the cluster's own database: a database cannot be made or dropped from inside itself.
    void administer(const QString& statement) const {
        PGconn* connection = PQconnectdb(m_cluster.toUtf8().constData());
        PGresult* result = PQexec(connection, statement.toUtf8().constData());
        const bool done = PQresultStatus(result) == PGRES_COMMAND_OK;
        const std::string message = PQerrorMessage(connection);
        PQclear(result);
        PQfinish(connection);
        if (!done)
            throw std::runtime_error(message);
    }

    QString m_cluster;
    QString m_name;
    QString m_address;
};

} // namespace parlanote::test
