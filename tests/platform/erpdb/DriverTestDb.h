/*
 * Gives tests an ERP database behind the SQLite driver. The constructor opens or creates the
 * native handle and attaches the driver. exec, rows and error all go through run, which prepares,
 * binds and executes. The destructor detaches the driver before closing the handle.
 */
#pragma once

#include "platform/db/DbError.h"
#include "platform/erpdb/ErpConnection.h"
#include "platform/erpdb/ErpSchema.h"
#include "platform/erpdb/SqliteDriver.h"

#include <QFile>
#include <QStringList>
#include <QVariantList>

// A fresh ERP database reached through the driver (in memory unless a file is given).
class DriverTestDb {
public:
    explicit DriverTestDb(const QString& file = QStringLiteral(":memory:"))
    {
        // A file is an ERP database, which other connections may open too.
        if (file == QLatin1String(":memory:") || QFile::exists(file)) {
            // Only a file not yet on disk is created and given the ERP schema; the in-memory name
            // and existing files are opened as they are.
            m_handle = erpdb::ErpConnection::openNative(file);
        } else {
            m_handle = erpdb::ErpConnection::createNative(file);
            erpdb::ErpSchema::create(m_handle);
        }
        m_driver.attach(m_handle);
        exec("CREATE TABLE IF NOT EXISTS main.DUAL (DUMMY VARCHAR2(1))");
        // The 'X' row is added only when DUAL is empty, so reopening a file does not add a second
        // one, and queries "from dual" keep returning one row.
        if (rows("select count(*) from dual") == QStringList{"0"})
            exec("INSERT INTO main.DUAL VALUES ('X')");
    }
    ~DriverTestDb()
    {
        // Detaching first means the driver never holds a closed handle.
        m_driver.detach();
        erpdb::ErpConnection::closeNative(m_handle);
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
                // Each result row becomes one string with its columns joined by '|', and an
                // invalid value prints as <null>, e.g. "1|abc|<null>".
                row << (v.isValid() ? v.toString() : QStringLiteral("<null>"));
            }
            out << row.join(u'|');
        }
        return out;
    }

    QString error(const QString& sql, const QVariantList& values = {})
    {
        // Returns the DbError message, or <no error> when the statement runs; other exceptions
        // pass through.
        try {
            exec(sql, values);
        } catch (const db::DbError& e) {
            return e.message();
        }
        return QStringLiteral("<no error>");
    }

    erpdb::SqliteDriver& driver() { return m_driver; }
    db::NativeHandle handle() const { return m_handle; }

private:
    std::unique_ptr<db::DriverStatement> run(const QString& sql, const QVariantList& values)
    {
        auto stmt = m_driver.prepare(sql);
        // Values bind by position from 0, with no declared type.
        for (int i = 0; i < values.size(); ++i)
            stmt->bind(i, values[i], db::FieldType::Unknown);
        stmt->execute();
        return stmt;
    }

    db::NativeHandle m_handle = nullptr;
    erpdb::SqliteDriver m_driver;
};
