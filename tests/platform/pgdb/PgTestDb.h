/*
 * Gives the PostgreSQL tests one driver-backed connection. The constructor opens a native handle
 * from the test server URL and attaches the driver to it, and the destructor undoes both in
 * reverse order. run prepares a statement, binds each value by position and executes it; exec,
 * rows and error are thin layers over it. rows flattens a result set into one string per row so
 * tests can compare whole results as string lists.
 */
#pragma once

#include "platform/db/DbError.h"
#include "platform/pgdb/PgConnection.h"
#include "platform/pgdb/PgDriver.h"

#include <QStringList>
#include <QVariantList>
#include <memory>

// The server named by ERPDB_TEST_PG_URL (scripts/test starts one with
// scripts/pg-server), reached through the driver; empty when unset.
inline QString testServerUrl()
{
    return qEnvironmentVariable("ERPDB_TEST_PG_URL");
}

// Skips the current test through QSKIP when no server URL is set; the do/while(false) wrapper lets
// the macro stand as a single statement, even after an if.
#define SKIP_WITHOUT_SERVER()                                                                      \
    do {                                                                                           \
        if (testServerUrl().isEmpty())                                                             \
            QSKIP("ERPDB_TEST_PG_URL is not set: no PostgreSQL server to test against "            \
                  "(scripts/pg-server start prints one)");                                         \
    } while (false)

// One connection to the test server through the driver.
class PgTestDb {
public:
    PgTestDb()
    {
        // The URL is not checked here; the tests guard with SKIP_WITHOUT_SERVER or testServerUrl()
        // before building one.
        m_handle = pgdb::PgConnection::openNative(testServerUrl());
        m_driver.attach(m_handle);
    }
    ~PgTestDb()
    {
        // Detaching first means the driver does not keep a handle that is already closed.
        m_driver.detach();
        pgdb::PgConnection::closeNative(m_handle);
    }

    void exec(const QString& sql, const QVariantList& values = {}) { run(sql, values); }

    QStringList rows(const QString& sql, const QVariantList& values = {})
    {
        auto stmt = run(sql, values);
        QStringList out;
        while (stmt->next()) {
            QStringList row;
            for (int c = 0; c < stmt->columnCount(); ++c) {
                const QVariant v = stmt->value(c);
                // An invalid QVariant is written as "<null>", so the values 1, invalid and "a"
                // give the row "1|<null>|a".
                row << (v.isValid() ? v.toString() : QStringLiteral("<null>"));
            }
            out << row.join(u'|');
        }
        return out;
    }

    // The error a statement fails with; "<no error>" when it runs.
    db::DbError error(const QString& sql, const QVariantList& values = {})
    {
        try {
            exec(sql, values);
        } catch (const db::DbError& e) {
            return e;
        }
        // Only db::DbError is caught; any other exception thrown by exec propagates to the test.
        return db::DbError(QStringLiteral("<no error>"));
    }

    std::unique_ptr<db::DriverStatement> run(const QString& sql, const QVariantList& values = {})
    {
        auto stmt = m_driver.prepare(sql);
        // Positions start at 0 in list order, and every value is bound with FieldType::Unknown
        // rather than a declared type.
        for (int i = 0; i < values.size(); ++i)
            stmt->bind(i, values[i], db::FieldType::Unknown);
        stmt->execute();
        // The statement comes back already executed, so callers can step through it with next() or
        // read its column names.
        return stmt;
    }

    pgdb::PgDriver& driver() { return m_driver; }
    db::NativeHandle handle() const { return m_handle; }

private:
    db::NativeHandle m_handle = nullptr;
    pgdb::PgDriver m_driver;
};
