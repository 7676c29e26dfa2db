#pragma once

#include "SqliteSession.h"
#include "platform/db/Driver.h"

#include <memory>
#include <vector>

struct sqlite3_value;

namespace erpdb {

// A prepared SQLite statement lent by the session's cache; it goes back to
// the cache when destroyed.
class SqliteStatement : public db::DriverStatement {
public:
    SqliteStatement(std::shared_ptr<SqliteSession> session, SqliteSession::Lease lease);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    int parameterCount() const override;
    QString parameterName(int index) const override;
    void bind(int index, const QVariant& value, db::FieldType type) override;

    void execute() override;
    bool next() override;

    int columnCount() const override;
    QString columnName(int index) const override;
    db::FieldType columnType(int index) const override;
    int columnSize(int index) const override;
    int columnScale(int index) const override;
    QVariant value(int index) const override;
    void readRow(QVariant* values) const override;

    qint64 rowsAffected() const override;

    // Reads the rows not read yet into memory and lets the SQLite statement
    // go, so it no longer holds the connection on the data it started on.
    void readThrough();

    // The SQLite statement, for tests of the cache.
    const void* handle() const { return m_lease.stmt; }

private:
    enum class State { Ready, Pending, OnRow, Done };

    [[noreturn]] void fail();
    // The statement failed because a routine it called could not write
    // while another connection did, outside a transaction.
    bool writeRefusedInside() const;
    // bind() without the parameter named in its errors.
    void bindChecked(int index, const QVariant& value, db::FieldType type);
    // Refuses a text bound where the statement compares with a number and the
    // text reads as no number, as Oracle does.
    void checkNumericText(int index, const QVariant& value, db::FieldType type) const;
    // Binds one slot; returns SQLite's result code.
    int bindSlot(int slot, const QVariant& value, db::FieldType type);
    void checkBind(int rc);
    void setState(State state);
    int step();
    QVariant columnValue(int index) const;
    // A value of the current row that is not null, read as the column's type.
    QVariant read(sqlite3_value* value, db::FieldType type, int storage) const;

    std::shared_ptr<SqliteSession> m_session;
    SqliteSession::Lease m_lease;
    State m_state = State::Ready;
    qint64 m_changes = 0;
    mutable std::vector<db::FieldType> m_types;
    mutable bool m_typesKnown = false; // every column typed since execute()
    // Rows read through ahead (readThrough), the current one first.
    std::vector<std::vector<QVariant>> m_rows;
    size_t m_row = 0;
    bool m_readThrough = false;
};

} // namespace erpdb
