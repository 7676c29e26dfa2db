#pragma once

#include "BlockStatement.h"
#include "OracleDialect.h"
#include "platform/db/Driver.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace erpdb {

class SqliteStatement;
class StatementTrace;

// One SQLite connection as the driver uses it: the translation of each
// statement text and its idle prepared statements, kept for reuse, and the
// transaction commands. Statements share it, so it outlives the driver while
// one of them is still in use.
class SqliteSession : public BlockSession, public std::enable_shared_from_this<SqliteSession> {
public:
    // A column's declared length or precision and scale, as db::Field takes
    // them: VARCHAR2(30) is {30, -1}, NUMBER(5,2) {5, 2}, NUMBER(4) {4, 0}.
    struct DeclaredSize {
        int size = 0;
        int scale = -1;
    };
    static DeclaredSize sizeFromDeclaration(const QByteArray& declared);

    // What every prepared statement of one text has in common.
    struct Shape {
        QString original;
        Translation translation;
        QStringList parameterNames;              // unique, without the colon
        std::vector<std::vector<int>> bindSlots; // SQLite indexes of each name
        // Per name: compared with a number, so a text bound to it must read as
        // one (Oracle converts the bind once, before any row is looked at).
        std::vector<bool> numericBinds;
        QStringList columnNames;
        std::vector<db::FieldType> declaredTypes; // Unknown: decide from the rows
        std::vector<DeclaredSize> declaredSizes;
        std::vector<sqlite3_stmt*> idle;
        bool retired = false;
        // Local date-times are costly to build and the same dates come back
        // row after row: conversions by day count (bit pattern).
        QHash<quint64, QDateTime> dates;
    };

    struct Lease {
        std::shared_ptr<Shape> shape;
        sqlite3_stmt* stmt = nullptr;
    };

    // `owned`: the session closes the connection when it closes.
    SqliteSession(sqlite3* db, bool owned, OracleDialect dialect = OracleDialect());
    ~SqliteSession() override;
    SqliteSession(const SqliteSession&) = delete;
    SqliteSession& operator=(const SqliteSession&) = delete;

    sqlite3* db() const { return m_db; }
    const OracleDialect& dialect() const override { return m_dialect; }
    // Finalizes the idle statements; closes the connection when owned.
    // Statements still in use finalize themselves when released.
    void close();

    // A block or a translated statement, from the cache when one is idle;
    // traced when the trace is on. `inBlock`: a step of an anonymous block.
    std::unique_ptr<db::DriverStatement> prepare(const QString& sql, bool inBlock = false) override;
    Lease acquire(const QString& sql);
    void release(const std::shared_ptr<Shape>& shape, sqlite3_stmt* stmt);

    // Declared type of a column seen from a table ("SCHEMA.TABLE") or any FROM
    // clause in SQLite text; Unknown when none.
    db::FieldType declaredType(const QString& table, const QString& column);
    DeclaredSize declaredSize(const QString& table, const QString& column);
    static db::FieldType typeFromDeclaration(const char* declared);
    // The same for the dialect: nothing when the clause has no such column,
    // Unknown when it has one without a declared type.
    std::optional<db::FieldType> columnTypeIn(const QString& from, const QString& column);

    // Statements whose rows are not all read yet. In WAL mode they keep the
    // connection on the data as it was when they started; before the
    // connection writes over newer data they read their rest into memory.
    void addReader(SqliteStatement* statement);
    void removeReader(SqliteStatement* statement);
    bool hasReaders() const { return !m_readers.empty(); }
    void readReadersThrough();

    bool inTransaction() const override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;
    // Savepoints of fixed names, for blocks inside the caller's transaction.
    void savepoint(const char* name) override;
    void rollbackToSavepoint(const char* name) override;
    void releaseSavepoint(const char* name) override;

private:
    std::unique_ptr<db::DriverStatement> prepareUntraced(const QString& sql);
    std::shared_ptr<Shape> shapeFor(const QString& sql);
    void exec(const char* sql);
    void retireAll();

    sqlite3* m_db;
    bool m_owned;
    OracleDialect m_dialect;
    // Looked up once per connection; null when the trace is off.
    std::shared_ptr<StatementTrace> m_trace;
    QHash<QString, std::shared_ptr<Shape>> m_shapes;
    QByteArray declaration(const QString& table, const QString& column);
    QHash<QString, QByteArray> m_declarations;
    QHash<QString, std::optional<db::FieldType>> m_probedTypes;
    std::vector<SqliteStatement*> m_readers;
};

} // namespace erpdb
