#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace erpdb {

// A prepared statement of the database's own code (schema, stored code, demo
// data, jobs, the tool) on a native connection. Failures throw db::DbError
// with the Oracle text of the error.
class NativeStatement {
public:
    NativeStatement(sqlite3* db, const QString& sql);
    ~NativeStatement();
    NativeStatement(const NativeStatement&) = delete;
    NativeStatement& operator=(const NativeStatement&) = delete;

    NativeStatement& bind(int index, sqlite3_value* value);
    NativeStatement& bind(int index, double value);
    NativeStatement& bind(int index, qint64 value);
    NativeStatement& bind(int index, const QString& value);
    // Null, whole numbers, floats and texts.
    NativeStatement& bindVariant(int index, const QVariant& value);
    NativeStatement& bindNull(int index);

    // True while a row is available.
    bool step();
    // Steps to the end.
    void run();
    // Ready for new values and a new run.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    sqlite3_value* value(int column) const;
    bool isNull(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    QString text(int column) const;

    // Runs every statement of a text written in this library.
    static void exec(sqlite3* db, const QByteArray& script);

private:
    void check(int rc);
    [[noreturn]] void fail();

    sqlite3* m_db;
    QString m_sql;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace erpdb
