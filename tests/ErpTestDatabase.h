#pragma once

#include "platform/db/FieldType.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

struct sqlite3;

namespace db {
class Connection;
}

// An ERP database for one test: in memory unless a file is given, with the
// whole schema and stored code (created when the file has none), optionally
// the demo data, and a db::Connection under the alias (default "Data_Base")
// adopting it. Everything is closed by the destructor. Only one fixture per
// alias may live at a time.
//
// With ERPDB_TEST_BACKEND=server the same tests run on the PostgreSQL server
// of ERPDB_TEST_PG_URL instead: each fixture gets a database of its own,
// copied from a template the process makes once and dropped afterwards; a
// named file stands for a server database of that name, which outlives the
// fixture as a file does, so that other processes can open it.
class ErpTestDatabase {
public:
    enum class Content { SchemaOnly, Demo };
    enum class Backend { Embedded, Server };

    // The backend of this run; Server needs ERPDB_TEST_PG_URL.
    static Backend backend();
    static bool onServer() { return backend() == Backend::Server; }

    explicit ErpTestDatabase(Content content = Content::SchemaOnly,
                             const QString& alias = QStringLiteral("Data_Base"),
                             const QString& file = QStringLiteral(":memory:"));
    ~ErpTestDatabase();
    ErpTestDatabase(const ErpTestDatabase&) = delete;
    ErpTestDatabase& operator=(const ErpTestDatabase&) = delete;

    db::NativeHandle handle() const { return m_handle; }
    // Null on the server.
    sqlite3* sqlite() const { return m_server ? nullptr : static_cast<sqlite3*>(m_handle); }
    // How the programs name this database: its file, or its server URL.
    QString name() const { return m_name; }
    db::Connection& connection() const { return *m_connection; }

    // Run one statement or block through the data layer (Oracle dialect).
    // Binds go by parameter name; a double binds as float, an integer as
    // integer, a QDateTime as date-time, an invalid QVariant as null, anything
    // else as text.
    void exec(const QString& sql, const QVariantMap& binds = {}) const;
    // CREATE TABLE in Oracle's types (NUMBER, VARCHAR2, DATE), which the
    // server knows by its own names.
    void createTable(const QString& oracleDdl) const;
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant value(const QString& sql, const QVariantMap& binds = {}) const;
    // Every row's columns as text, joined by tabs.
    QStringList rows(const QString& sql) const;
    // The error text a statement fails with; empty when it succeeds.
    QString error(const QString& sql, const QVariantMap& binds = {}) const;
    // Moves the server clock (SYSDATE) by that many days from the local clock.
    void setClockOffset(double days) const;
    // Every row of every table as "TABLE\tvalue\t...", in rowid order (sorted on
    // the server, whose row order moves with updates), but the
    // session's own rows and the tables named: the whole database, to compare
    // before and after a write.
    QStringList everyRow(const QStringList& skippedTables = {}) const;
    // The rows only one of two everyRow() dumps holds ("- " before, "+ "
    // after), a few of them, to say what a write left behind.
    static QByteArray rowsDiffering(const QStringList& before, const QStringList& after);

private:
    db::NativeHandle m_handle = nullptr;
    bool m_server = false;
    QString m_name;
    QString m_ownDatabase; // dropped by the destructor
    std::unique_ptr<db::Connection> m_connection;
};
